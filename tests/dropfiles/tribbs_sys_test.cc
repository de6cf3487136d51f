/*
 * Checks the TRIBBS.SYS text, twenty lines built from a caller that the shared fixture arranges.
 * The whole text is compared once for a small Maximus 2 caller, which fixes the order of the lines
 * and their line ends. The table test then applies one change per row and reads back one line,
 * covering the length limits, the fallbacks for absent or bad values and the differences between
 * Maximus 2 and 3.
 */
#include "dropfiles/tribbs_sys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex {
namespace {

using testing::CallerSetup;
using testing::LineCase;
namespace arrange = testing::arrange;

TEST(TribbsSysText, SmallCallerWholeFile) {
  EXPECT_EQ(tribbs_sys_text(testing::caller_of(CallerSetup::small())),
            "7\r\n"                    // 1 user number
            "Ann Lee\r\n"              // 2 real name
            "PASS\r\n"                 // 3 password
            "30\r\n"                   // 4 NORMAL
            "N\r\n"                    // 5 REGULAR is no expert
            "N\r\n"                    // 6 plain text
            "30\r\n"                   // 7 minutes left
            "555-0100\r\n"             // 8 home phone
            "Oslo\r\n"                 // 9 location
            "01/01/00\r\n"             // 10 birth date: Maximus 2 has none
            "1\r\n"                    // 11 node
            "2\r\n"                    // 12 COM2
            "2400\r\n"                 // 13 speed
            "2400\r\n"                 // 14 locked rate
            "Y\r\n"                    // 15 hardware flow control
            "Y\r\n"                    // 16 remote: error-correcting
            "The Lighthouse BBS\r\n"   // 17 system name
            "Erik Johan Sandberg\r\n"  // 18 sysop name
            "Ann Lee\r\n"              // 19 no alias: the real name
            "N\r\n");                  // 20 no RIP
}

// Starts from the Maximus 3 caller, whose birth date is valid (06/15/70), and spoils only the
// month. The order matters: arranging the Maximus 3 caller last would put the good month back.
void maximus3_bad_birth_month(CallerSetup& s) {
  arrange::maximus3(s);
  // The extension holds the bytes that follow the shared part of the record, so an offset counted
  // from the record's start is reduced by last_user::kSize.
  put_u8(s.record.extension, maximus3::kBirthMonthAt - last_user::kSize, 13);
}
void maximus3_birth_day_32(CallerSetup& s) {
  arrange::maximus3(s);
  // 32 is the first day that no month has. One bad part drops the whole date to 01/01/00; the good
  // month and year are not kept.
  put_u8(s.record.extension, maximus3::kBirthDayAt - last_user::kSize, 32);
}

TEST(TribbsSysText, LineByLine) {
  // Names stop at 32 characters and the password at 12: with a carriage return, a line feed and a
  // closing zero they come to 35 and 15 bytes. The 32 and 33 character rows sit on both sides of
  // that limit. For the port, -s12 is taken as it is, while port 11 in MAX.PRM counts from 0 and
  // also gives 12; a local call gives 0 even with -s12.
  static const LineCase cases[] = {
      {"one-word name", arrange::one_word_name, 2, "Cher"},
      // The widely used kit reads the names into 35-byte buffers.
      {"32-character name", arrange::long_name<32>, 2,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"33-character name", arrange::long_name<33>, 2,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"36-character name", arrange::long_name<36>, 2,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"36-character name, no alias", arrange::long_name<36>, 19,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"alias", arrange::with_alias, 19, "Nightjar"},
      // And the password into 15 bytes.
      {"15-character password", arrange::password_15, 3, "ABCDEFGHIJKL"},
      {"password digest", arrange::password_digest, 3, ""},
      {"sysop", arrange::privilege_class<privilege::kSysop>, 4, "100"},
      {"expert", arrange::expert, 5, "Y"},
      {"novice", arrange::novice, 5, "N"},
      {"ANSI", arrange::video<1>, 6, "Y"},
      {"AVATAR", arrange::video<2>, 6, "Y"},
      {"3 on Maximus 2 is plain", arrange::video<3>, 6, "N"},
      {"3 on Maximus 2 is no RIP", arrange::video<3>, 20, "N"},
      {"RIP on Maximus 3", arrange::maximus3_video<3>, 6, "Y"},
      {"RIP on Maximus 3", arrange::maximus3_video<3>, 20, "Y"},
      {"ANSI is no RIP", arrange::maximus3_video<1>, 20, "N"},
      {"600 minutes", arrange::minutes_left<600>, 7, "546"},
      {"negative minutes", arrange::minutes_left_negative, 7, "0"},
      {"Maximus 3 birth date", arrange::maximus3, 10, "06/15/70"},
      {"birth month 13 is no date", maximus3_bad_birth_month, 10, "01/01/00"},
      {"birth day 32 is no date", maximus3_birth_day_32, 10, "01/01/00"},
      {"task 35", arrange::task<35>, 11, "35"},
      {"local call", arrange::local_call, 12, "0"},
      {"local call", arrange::local_call, 13, "0"},
      {"local call", arrange::local_call, 16, "N"},
      {"local call, -s12", arrange::local_call_port_12, 12, "0"},
      {"-s12", arrange::port_12_by_option, 12, "12"},
      {"MAX.PRM port 11", arrange::port_11_in_config, 12, "12"},
  };
  // The last argument is the number of lines in the file, the same twenty as in the whole-file
  // test.
  testing::check_lines(std::begin(cases), std::end(cases), tribbs_sys_text, 20);
}

}  // namespace
}  // namespace varnex
