#include "dropfiles/doorfile_sr.h"

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex {
namespace {

using testing::CallerSetup;
using testing::LineCase;
namespace arrange = testing::arrange;

TEST(DoorfileSrText, SmallCallerWholeFile) {
  EXPECT_EQ(doorfile_sr_text(testing::caller_of(CallerSetup::small())),
            "Ann Lee\r\n"    // 1 no alias: the real name
            "0\r\n"          // 2 plain text
            "0\r\n"          // 3 no IBM graphics
            "25\r\n"         // 4 screen length
            "2400\r\n"       // 5 speed
            "2\r\n"          // 6 COM2
            "30\r\n"         // 7 minutes left
            "Ann Lee\r\n");  // 8 real name
}

TEST(DoorfileSrText, LineByLine) {
  static const LineCase cases[] = {
      {"alias", arrange::with_alias, 1, "Nightjar"},
      {"alias leaves the real name", arrange::with_alias, 8, "Ann Lee"},
      // An alias field of 38 letters and no zero: the text files take 37,
      // as EXITINFO.BBS's field holds them.
      {"38-character alias", arrange::alias_of_38, 1,
       "abcdefghijklmnopqrstuvwxyzabcdefghijk"},
      {"one-word name", arrange::one_word_name, 8, "Cher"},
      {"36-character name kept whole", arrange::long_name<36>, 8,
       "Bartholomew mnopqrstuvwxyzabcdefghij"},
      {"ANSI", arrange::video<1>, 2, "1"},
      {"ANSI", arrange::video<1>, 3, "1"},
      {"AVATAR", arrange::video<2>, 2, "1"},
      {"3 on Maximus 2 is plain", arrange::video<3>, 2, "0"},
      {"RIP on Maximus 3", arrange::maximus3_video<3>, 2, "1"},
      {"screen length 0", arrange::screen_length_0, 4, "24"},
      {"local call", arrange::local_call, 5, "0"},
      {"local call", arrange::local_call, 6, "0"},
      {"-s12", arrange::port_12_by_option, 6, "12"},
      {"600 minutes", arrange::minutes_left<600>, 7, "546"},
      {"negative minutes", arrange::minutes_left_negative, 7, "0"},
  };
  testing::check_lines(std::begin(cases), std::end(cases), doorfile_sr_text, 8);
}

}  // namespace
}  // namespace varnex
