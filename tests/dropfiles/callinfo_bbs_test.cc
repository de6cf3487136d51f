#include "dropfiles/callinfo_bbs.h"

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex {
namespace {

namespace lu = last_user;
using testing::CallerSetup;
using testing::LineCase;
namespace arrange = testing::arrange;

TEST(CallInfoBbsText, SmallCallerWholeFile) {
  EXPECT_EQ(callinfo_bbs_text(testing::caller_of(CallerSetup::small())),
            "Ann Lee\r\n"            // 1 real name
            "0\r\n"                  // 2 2400 bit/s
            "Oslo\r\n"               // 3 location
            "30\r\n"                 // 4 NORMAL
            "30\r\n"                 // 5 minutes left
            "MONO\r\n"               // 6 plain text
            "PASS\r\n"               // 7 password
            "7\r\n"                  // 8 user number
            "1800\r\n"               // 9 seconds left
            "14:03\r\n"              // 10 now
            "14:03 03/05/00\r\n"     // 11 now
            "ABCDEFGH\r\n"           // 12
            "0\r\n"                  // 13
            "9999\r\n"               // 14
            "10\r\n"                 // 15 K today
            "9999\r\n"               // 16
            "555-0100\r\n"           // 17 home phone
            "12/31/99 23:58\r\n"     // 18 last call
            "NOVICE\r\n"             // 19 REGULAR is no expert
            "All\r\n"                // 20
            "12/31/99\r\n"           // 21 last call
            "12\r\n"                 // 22 calls
            "25\r\n"                 // 23 screen length
            "0\r\n"                  // 24
            "0\r\n"                  // 25 files up
            "0\r\n"                  // 26 files down
            "8\r\n"                  // 27
            "REMOTE\r\n"             // 28
            "COM2\r\n"               // 29 MAX.PRM's port 1
            "01/01/00\r\n"           // 30 birth date unknown
            "2400\r\n"               // 31 speed
            "FALSE\r\n"              // 32
            "Normal Connection\r\n"  // 33
            "03/05/00 14:03\r\n"     // 34 now
            "1\r\n"                  // 35 node: task 0
            "0\r\n");                // 36
}

// The speed is a template argument so that each instance takes just a CallerSetup& and can stand
// in a table row like the arrange functions. The type has the 16 bits of the record's field: 57600
// fits, while a value above 65535 would not compile.
template <std::uint16_t kSpeed>
void speed(CallerSetup& s) {
  put_u16le(s.record.bytes, lu::kSpeedAt, kSpeed);
}

TEST(CallInfoBbsText, LineByLine) {
  static const LineCase cases[] = {
      {"local call", arrange::local_call, 2, "5"},
      {"300", speed<300>, 2, "1"},
      {"1200", speed<1200>, 2, "2"},
      {"2400", speed<2400>, 2, "0"},
      {"9600", speed<9600>, 2, "3"},
      {"19200", speed<19200>, 2, "4"},
      {"38400", speed<38400>, 2, "6"},
      {"14400", speed<14400>, 2, "7"},
      {"57600", speed<57600>, 2, "7"},
      {"57600", speed<57600>, 31, "57600"},
      {"remote call", arrange::as_is, 28, "REMOTE"},
      {"local call", arrange::local_call, 28, "LOCAL"},
      {"local call", arrange::local_call, 29, "COM0"},
      {"local call", arrange::local_call, 31, "0"},
      {"local call with -s12", arrange::local_call_port_12, 29, "COM0"},
      {"-s12", arrange::port_12_by_option, 29, "COM12"},
      {"MAX.PRM port 11", arrange::port_11_in_config, 29, "COM12"},
      {"one-word name", arrange::one_word_name, 1, "Cher"},
      {"alias leaves the real name", arrange::with_alias, 1, "Ann Lee"},
      {"control bytes in the name", arrange::control_bytes, 1, "Ann Lee "},
      {"control bytes in the location", arrange::control_bytes, 3, "Oslo  100"},
      {"password digest", arrange::password_digest, 7, ""},
      {"screen length 0", arrange::screen_length_0, 23, "24"},
      {"video 0", arrange::video<0>, 6, "MONO"},
      {"video 1", arrange::video<1>, 6, "COLOR"},
      {"video 2", arrange::video<2>, 6, "COLOR"},
      {"video 3", arrange::video<3>, 6, "MONO"},
      {"video 7", arrange::video<7>, 6, "MONO"},
      {"expert", arrange::expert, 19, "EXPERT"},
      {"novice", arrange::novice, 19, "NOVICE"},
      {"negative downloads today", arrange::downloads_today_negative, 15, "0"},
      {"negative minutes left", arrange::minutes_left_negative, 5, "0"},
      {"negative minutes left", arrange::minutes_left_negative, 9, "0"},
      {"task 0", arrange::task<0>, 35, "1"},
      {"task 10", arrange::task<10>, 35, "10"},
      {"task -1", arrange::task<-1>, 35, "65535"},
      {"morning clock",
       [](CallerSetup& s) { s.now = LocalTime{31, 12, 9, 5, 0, 2001}; }, 10,
       "09:05"},
      {"morning clock",
       [](CallerSetup& s) { s.now = LocalTime{31, 12, 9, 5, 0, 2001}; }, 11,
       "09:05 12/31/01"},
      {"morning clock",
       [](CallerSetup& s) { s.now = LocalTime{31, 12, 9, 5, 0, 2001}; }, 34,
       "12/31/01 09:05"},
      {"no last call",
       [](CallerSetup& s) {
         // A packed DOS date counts years from 1980, so a zero word reads as month 0, day 0, year
         // 80. The expected text shows that it is printed like that, not left blank or replaced.
         put_u16le(s.record.bytes, lu::kLastCallDateAt, 0);
         put_u16le(s.record.bytes, lu::kLastCallTimeAt, 0);
       },
       18, "00/00/80 00:00"},
      {"sysop", arrange::privilege_class<privilege::kSysop>, 4, "100"},
      {"600 minutes", arrange::minutes_left<600>, 5, "546"},
      {"600 minutes", arrange::minutes_left<600>, 9, "32760"},
  };
  // The 36 is the line count of the whole-file text above, so a change in the number of lines has
  // to be made in both places.
  testing::check_lines(std::begin(cases), std::end(cases), callinfo_bbs_text,
                       36);
}

}  // namespace
}  // namespace varnex
