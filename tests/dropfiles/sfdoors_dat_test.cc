#include "dropfiles/sfdoors_dat.h"

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex {
namespace {

using testing::CallerSetup;
using testing::LineCase;
namespace arrange = testing::arrange;

TEST(SfdoorsDatText, SmallCallerWholeFile) {
  EXPECT_EQ(sfdoors_dat_text(testing::caller_of(CallerSetup::small())),
            "7\r\n"         // 1 user number
            "Ann Lee\r\n"   // 2 real name
            "PASS\r\n"      // 3 password
            "Ann\r\n"       // 4 first name
            "2400\r\n"      // 5 speed
            "2\r\n"         // 6 COM2: MAX.PRM's port 1, counted from 0
            "30\r\n"        // 7 minutes left
            "50589\r\n"     // 8 14:03:09 in seconds
            "C:\\MAX\r\n"   // 9 system path
            "FALSE\r\n"     // 10 plain text
            "30\r\n"        // 11 NORMAL
            "0\r\n"         // 12 files uploaded: Maximus 2 keeps none
            "0\r\n"         // 13 files downloaded
            "30\r\n"        // 14 minutes allowed
            "50289\r\n"     // 15 log-on: 5 minutes before now
            "0\r\n"         // 16 extra seconds
            "FALSE\r\n"     // 17 sysop next
            "FALSE\r\n"     // 18 from a front end
            "FALSE\r\n"     // 19 software flow control
            "2400\r\n"      // 20 speed
            "FALSE\r\n"     // 21 error-correcting
            "0\r\n"         // 22 message conference
            "0\r\n"         // 23 file area
            "1\r\n"         // 24 node: task 0
            "9999\r\n"      // 25 daily file limit
            "0\r\n"         // 26 files today
            "9999\r\n"      // 27 daily limit in K
            "10\r\n"        // 28 K downloaded today
            "100\r\n"       // 29 K uploaded
            "200\r\n"       // 30 K downloaded
            "555-0100\r\n"  // 31 home phone
            "Oslo\r\n");    // 32 location
}

TEST(SfdoorsDatText, LineByLine) {
  static const LineCase cases[] = {
      {"one-word name", arrange::one_word_name, 2, "Cher"},
      {"one-word name", arrange::one_word_name, 4, "Cher"},
      {"36-character name kept whole", arrange::long_name<36>, 2,
       "Bartholomew mnopqrstuvwxyzabcdefghij"},
      {"password digest", arrange::password_digest, 3, ""},
      {"local call", arrange::local_call, 5, "0"},
      {"local call", arrange::local_call, 6, "0"},
      {"local call", arrange::local_call, 20, "0"},
      {"local call, -s12", arrange::local_call_port_12, 6, "0"},
      {"-s12", arrange::port_12_by_option, 6, "12"},
      {"MAX.PRM port 11", arrange::port_11_in_config, 6, "12"},
      {"546 minutes", arrange::minutes_left<546>, 7, "546"},
      {"547 minutes", arrange::minutes_left<547>, 7, "546"},
      {"1440 minutes", arrange::minutes_left<1440>, 7, "546"},
      {"1440 minutes", arrange::minutes_left<1440>, 14, "546"},
      {"negative minutes", arrange::minutes_left_negative, 7, "0"},
      {"ANSI", arrange::video<1>, 10, "TRUE"},
      {"AVATAR", arrange::video<2>, 10, "TRUE"},
      {"3 on Maximus 2 is plain", arrange::video<3>, 10, "FALSE"},
      {"RIP on Maximus 3", arrange::maximus3_video<3>, 10, "TRUE"},
      {"5 on Maximus 3 is plain", arrange::maximus3_video<5>, 10, "FALSE"},
      {"sysop", arrange::privilege_class<privilege::kSysop>, 11, "100"},
      {"Maximus 3", arrange::maximus3, 11, "30"},
      {"Maximus 3", arrange::maximus3, 12, "4"},
      {"Maximus 3", arrange::maximus3, 13, "9"},
      {"task 10", arrange::task<10>, 24, "10"},
      {"task 254", arrange::task<254>, 24, "254"},
      {"negative downloads today", arrange::downloads_today_negative, 28, "0"},
      {"control bytes in the location", arrange::control_bytes, 32,
       "Oslo  100"},
  };
  testing::check_lines(std::begin(cases), std::end(cases), sfdoors_dat_text,
                       32);
}

// Minutes on line past the time of day: the log-on is midnight, not before.
TEST(SfdoorsDatText, LogOnNeverBeforeMidnight) {
  CallerSetup setup = CallerSetup::small();
  put_s16le(setup.record.bytes, last_user::kMinutesOnLineAt, 900);
  const auto lines =
      testing::lines_of(sfdoors_dat_text(testing::caller_of(setup)));
  ASSERT_EQ(lines.size(), 32u);
  EXPECT_EQ(lines[14], "0");
}

}  // namespace
}  // namespace varnex
