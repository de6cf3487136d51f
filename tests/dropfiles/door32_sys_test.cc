#include "dropfiles/door32_sys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex {
namespace {

using testing::CallerSetup;
using testing::LineCase;
namespace arrange = testing::arrange;

TEST(Door32SysText, SmallCallerWholeFile) {
  EXPECT_EQ(door32_sys_text(testing::caller_of(CallerSetup::small())),
            "0\r\n"        // 1 comm type: the console, no -c
            "0\r\n"        // 2 no handle
            "2400\r\n"     // 3 speed
            "Maximus\r\n"  // 4
            "7\r\n"        // 5 user number
            "Ann Lee\r\n"  // 6 real name
            "Ann Lee\r\n"  // 7 no alias: the real name
            "30\r\n"       // 8 NORMAL
            "30\r\n"       // 9 minutes left
            "0\r\n"        // 10 plain text
            "1\r\n");      // 11 node: task 0
}

void handle_7(CallerSetup& s) { s.options.connection_handle = 7; }
void local_with_handle_7(CallerSetup& s) {
  arrange::local_call(s);
  handle_7(s);
}

TEST(Door32SysText, LineByLine) {
  static const LineCase cases[] = {
      {"remote call, no -c", arrange::as_is, 1, "0"},
      {"remote call, no -c", arrange::as_is, 2, "0"},
      {"remote call, -c7", handle_7, 1, "2"},
      {"remote call, -c7", handle_7, 2, "7"},
      {"remote call, -c0",
       [](CallerSetup& s) { s.options.connection_handle = 0; }, 1, "2"},
      {"largest handle",
       [](CallerSetup& s) { s.options.connection_handle = 2147483647; }, 2,
       "2147483647"},
      {"local call, -c7", local_with_handle_7, 1, "0"},
      {"local call, -c7", local_with_handle_7, 2, "0"},
      {"local call", arrange::local_call, 3, "0"},
      // The port never shows: line 2 is no COM port.
      {"-s12", arrange::port_12_by_option, 2, "0"},
      {"MAX.PRM port 11", arrange::port_11_in_config, 2, "0"},
      {"one-word name", arrange::one_word_name, 6, "Cher"},
      {"one-word name, no alias", arrange::one_word_name, 7, "Cher"},
      {"alias", arrange::with_alias, 7, "Nightjar"},
      {"alias leaves the real name", arrange::with_alias, 6, "Ann Lee"},
      {"control bytes in the name", arrange::control_bytes, 6, "Ann Lee "},
      {"control bytes in the alias", arrange::control_bytes, 7, "Night jar"},
      {"sysop", arrange::privilege_class<privilege::kSysop>, 8, "100"},
      {"negative minutes left", arrange::minutes_left_negative, 9, "0"},
      {"video 0", arrange::video<0>, 10, "0"},
      {"video 1", arrange::video<1>, 10, "1"},
      {"video 2", arrange::video<2>, 10, "2"},
      {"video 3", arrange::video<3>, 10, "0"},
      {"video 7", arrange::video<7>, 10, "0"},
      {"task 0", arrange::task<0>, 11, "1"},
      {"task 10", arrange::task<10>, 11, "10"},
      {"task 254", arrange::task<254>, 11, "254"},
      {"task -1", arrange::task<-1>, 11, "65535"},
      {"screen length 0 does not show", arrange::screen_length_0, 11, "1"},
      {"negative downloads today do not show",
       arrange::downloads_today_negative, 9, "30"},
      {"600 minutes", arrange::minutes_left<600>, 9, "546"},
      // The widely used kit reads lines 6 and 7 into 35-byte buffers.
      {"32-character name", arrange::long_name<32>, 6,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"33-character name", arrange::long_name<33>, 6,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"36-character name, no alias", arrange::long_name<36>, 7,
       "Bartholomew mnopqrstuvwxyzabcdef"},
      {"36-character name", arrange::long_name<36>, 8, "30"},
  };
  // 11 must match the whole-file text; a new line in the format changes both.
  testing::check_lines(std::begin(cases), std::end(cases), door32_sys_text, 11);
}

}  // namespace
}  // namespace varnex
