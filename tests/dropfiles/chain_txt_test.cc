/*
 * Pins the thirty lines that chain_txt_text builds from a caller. One test compares the complete
 * text for a small caller, which fixes the line order and the CR LF endings. The other takes a
 * table of cases, each with a label, a function that alters a CallerSetup, a line number counted
 * from 1 and the text expected there. Cases change the input, such as record bytes or the clock,
 * so an expected text is the result of the full conversion. testing::check_lines gets the table
 * together with chain_txt_text.
 */
#include "dropfiles/chain_txt.h"

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex {
namespace {

namespace lu = last_user;
using testing::CallerSetup;
using testing::LineCase;
namespace arrange = testing::arrange;

TEST(ChainTxtText, SmallCallerWholeFile) {
  EXPECT_EQ(chain_txt_text(testing::caller_of(CallerSetup::small())),
            "7\r\n"                    // 1 user number
            "Ann Lee\r\n"              // 2 no alias: the real name
            "Ann Lee\r\n"              // 3 real name
            "\r\n"                     // 4 call sign
            "0\r\n"                    // 5 age: birth date unknown
            "F\r\n"                    // 6 sex 2
            "0\r\n"                    // 7 gold
            "12/31/99\r\n"             // 8 last call
            "80\r\n"                   // 9 screen width
            "25\r\n"                   // 10 screen length
            "30\r\n"                   // 11 NORMAL
            "0\r\n"                    // 12 co-sysop
            "0\r\n"                    // 13 sysop
            "0\r\n"                    // 14 plain text
            "1\r\n"                    // 15 remote
            "1800\r\n"                 // 16 seconds left
            "C:\\MAX\r\n"              // 17 system path
            "C:\\MAX\r\n"              // 18
            "MAX.LOG\r\n"              // 19
            "2400\r\n"                 // 20 speed
            "2\r\n"                    // 21 COM2
            "The Lighthouse BBS\r\n"   // 22 system name
            "Erik Johan Sandberg\r\n"  // 23 sysop
            "50289\r\n"                // 24 14:03:09 less 5 minutes
            "300\r\n"                  // 25 5 minutes on line
            "100\r\n"                  // 26 K up
            "0\r\n"                    // 27 files up
            "200\r\n"                  // 28 K down
            "0\r\n"                    // 29 files down
            "8N1\r\n");                // 30
}

TEST(ChainTxtText, LineByLine) {
  static const LineCase cases[] = {
      {"remote call", arrange::as_is, 15, "1"},
      {"local call", arrange::local_call, 15, "0"},
      {"local call", arrange::local_call, 20, "KB"},
      {"local call", arrange::local_call, 21, "0"},
      {"local call with -s12", arrange::local_call_port_12, 21, "0"},
      {"-s12", arrange::port_12_by_option, 21, "12"},
      {"MAX.PRM port 11", arrange::port_11_in_config, 21, "12"},
      {"one-word name", arrange::one_word_name, 3, "Cher"},
      {"one-word name, no alias", arrange::one_word_name, 2, "Cher"},
      {"alias", arrange::with_alias, 2, "Nightjar"},
      {"alias leaves the real name", arrange::with_alias, 3, "Ann Lee"},
      {"control bytes in the name", arrange::control_bytes, 3, "Ann Lee "},
      {"control bytes in the alias", arrange::control_bytes, 2, "Night jar"},
      {"screen length 0", arrange::screen_length_0, 10, "24"},
      {"screen width 0", arrange::screen_width_0, 9, "80"},
      {"video 0", arrange::video<0>, 14, "0"},
      {"video 1", arrange::video<1>, 14, "1"},
      {"video 2", arrange::video<2>, 14, "1"},
      {"video 3", arrange::video<3>, 14, "0"},
      {"video 7", arrange::video<7>, 14, "0"},
      {"sex 1", [](CallerSetup& s) { put_u8(s.record.bytes, lu::kSexAt, 1); },
       6, "M"},
      {"sex 0", [](CallerSetup& s) { put_u8(s.record.bytes, lu::kSexAt, 0); },
       6, "?"},
      {"sex 3", [](CallerSetup& s) { put_u8(s.record.bytes, lu::kSexAt, 3); },
       6, "?"},
      {"clerk is no co-sysop", arrange::privilege_class<privilege::kClerk>, 12,
       "0"},
      {"assistant sysop is co-sysop",
       arrange::privilege_class<privilege::kAsstSysop>, 12, "1"},
      {"assistant sysop is no sysop",
       arrange::privilege_class<privilege::kAsstSysop>, 13, "0"},
      {"sysop is co-sysop", arrange::privilege_class<privilege::kSysop>, 12,
       "1"},
      {"sysop", arrange::privilege_class<privilege::kSysop>, 13, "1"},
      {"sysop level", arrange::privilege_class<privilege::kSysop>, 11, "100"},
      {"hidden is level 0", arrange::privilege_class<privilege::kHidden>, 13,
       "0"},
      {"negative minutes left", arrange::minutes_left_negative, 16, "0"},
      {"log-on before midnight",
       [](CallerSetup& s) { s.now = LocalTime{5, 3, 0, 1, 0, 2000}; }, 24, "0"},
      {"log-on at midnight",
       [](CallerSetup& s) { s.now = LocalTime{5, 3, 0, 5, 0, 2000}; }, 24, "0"},
      {"90 minutes on line",
       [](CallerSetup& s) {
         put_s16le(s.record.bytes, lu::kMinutesOnLineAt, 90);
       },
       25, "5400"},
      {"no last call",
       [](CallerSetup& s) {
         // A date word of 0 has day 0, month 0 and year 0, and years count from 1980, hence
         // 00/00/80.
         put_u16le(s.record.bytes, lu::kLastCallDateAt, 0);
       },
       8, "00/00/80"},
      {"user number 65535",
       [](CallerSetup& s) {
         // All 16 bits set: read as a signed number this would come out as -1.
         put_u16le(s.record.bytes, lu::kUserNumberAt, 65535);
       },
       1, "65535"},
      // No line holds the node: the port stays as MAX.PRM gives it.
      {"task 0", arrange::task<0>, 21, "2"},
      {"task 10", arrange::task<10>, 21, "2"},
      {"negative downloads today do not show",
       arrange::downloads_today_negative, 28, "200"},
      {"600 minutes", arrange::minutes_left<600>, 16, "32760"},
      // The widely used kit reads lines 2 and 3 into 35-byte buffers.
      {"32-character name", arrange::long_name<32>, 3,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"33-character name", arrange::long_name<33>, 3,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"36-character name, no alias", arrange::long_name<36>, 2,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"36-character name", arrange::long_name<36>, 4, ""},
      {"Maximus 3 age on 5 Mar 2000", arrange::maximus3, 5, "29"},
      // Born 15 June 1970: 30 on the birthday itself, 29 the day before.
      {"Maximus 3 age on the birthday, 15 Jun 2000",
       [](CallerSetup& s) {
         arrange::maximus3(s);
         // Set after arrange::maximus3, so this clock stands whatever that function sets. The
         // birthday itself already counts: 2000 less 1970 is 30.
         s.now = LocalTime{15, 6, 12, 0, 0, 2000};
       },
       5, "30"},
      {"Maximus 3 age the day before the birthday, 14 Jun 2000",
       [](CallerSetup& s) {
         arrange::maximus3(s);
         s.now = LocalTime{14, 6, 12, 0, 0, 2000};
       },
       5, "29"},
      {"birth month 13 is no date: age 0",
       [](CallerSetup& s) {
         arrange::maximus3(s);
         // kBirthMonthAt counts from the start of the record, but extension begins after its first
         // lu::kSize bytes, hence the subtraction.
         put_u8(s.record.extension, maximus3::kBirthMonthAt - lu::kSize, 13);
       },
       5, "0"},
      {"birth day 0 is no date: age 0",
       [](CallerSetup& s) {
         arrange::maximus3(s);
         // Only the day is spoilt here; one bad part is enough to make the age 0, as for an
         // unknown birth date.
         put_u8(s.record.extension, maximus3::kBirthDayAt - lu::kSize, 0);
       },
       5, "0"},
  };
  // 30 is the line count of the whole file above; a line added to the format changes both.
  testing::check_lines(std::begin(cases), std::end(cases), chain_txt_text, 30);
}

}  // namespace
}  // namespace varnex
