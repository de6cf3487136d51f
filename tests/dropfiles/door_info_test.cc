/*
 * Tests how a name is split into first name and rest, and how door_info_text writes its 13 lines.
 * Here the callers are put together by hand: a test fills a LastUserRecord and PrmFields, passes
 * them with RunOptions and a clock through make_caller, and compares the text or its separate
 * lines. The tests thus cover the conversion and the writer together. This format has rules of its
 * own, as it splits names over two lines and prints the minutes left without a limit.
 */
#include "dropfiles/door_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/make_caller.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "steps/load.h"
#include "support/caller_fixture.h"
#include "support/memory_file_system.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace lu = last_user;

using testing::config_of;
using testing::lines_of;

// Returns a new value on each call, so a test can change its fields without affecting another
// test.
PrmFields sample_fields() { return sample_prm_fields("C:\\MAX"); }

// Writes text into a fixed-width field of the record. The field is zeroed first, so a shorter text
// leaves no old bytes behind it. The copy goes by the length of text, not by width, so text must
// fit the field or it would reach into the next one.
void put_text(LastUserRecord& record, std::size_t offset, std::size_t width,
              std::string_view text) {
  std::fill_n(record.bytes.begin() + static_cast<long>(offset), width, 0);
  std::copy(text.begin(), text.end(),
            record.bytes.begin() + static_cast<long>(offset));
}

TEST(SplitName, CutsAtTheFirstBlank) {
  // A missing rest and an empty rest are different results: "Sysop" has no blank and gives no
  // rest, while "Trailing " has one and gives an empty rest. Just the first blank cuts, so later
  // ones stay in the rest.
  static const struct {
    const char* name;
    const char* first;
    const char* rest;  // nullptr: no rest
  } cases[] = {
      {"Erik Sandberg", "Erik", "Sandberg"},
      {"Erik Johan Sandberg", "Erik", "Johan Sandberg"},
      {"Sysop", "Sysop", nullptr},
      {"", "", nullptr},
      {" Leading", "", "Leading"},
      {"Trailing ", "Trailing", ""},
      {"Tab\tName", "Tab\tName", nullptr},  // only a blank splits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const NameParts parts = split_name(c.name);
    EXPECT_EQ(parts.first, c.first);
    // ASSERT and not EXPECT, because the code below reads *parts.rest, which needs a value. A
    // failure ends the whole test, so later rows do not run.
    ASSERT_EQ(parts.rest.has_value(), c.rest != nullptr);
    if (c.rest) {
      EXPECT_EQ(*parts.rest, c.rest);
    }
  }
}

TEST(SplitName, LongNameIsCutTo79First) {
  // 70 + 1 + 20 = 91 characters. Cut to 79 before the split, the name keeps the 70 a's, the blank
  // and 79 - 71 = 8 b's. A cut made after the split would leave all 20 b's.
  const std::string name = std::string(70, 'a') + " " + std::string(20, 'b');
  const NameParts parts = split_name(name);
  EXPECT_EQ(parts.first, std::string(70, 'a'));
  EXPECT_EQ(*parts.rest, std::string(8, 'b'));
  EXPECT_EQ(split_name(std::string(100, 'c')).first, std::string(79, 'c'));
}

TEST(DoorInfoText, SampleCallerLineByLine) {
  LastUserRecord record = sample_caller();
  RunOptions options;
  const std::string text = door_info_text(
      make_caller(record, config_of(sample_fields()), options, LocalTime{}));
  EXPECT_EQ(text, testing::expected_sample_door_info());
}

TEST(DoorInfoText, EdgeCasesByLine) {
  // Speed 0 means a local call and gives COM0 whatever the port settings say. Otherwise a
  // port_override other than -1 is used as given, so -s0 is COM0 too, and without one the config
  // port is raised by 1: 1 gives COM2 and -5 gives COM-4. Privilege 9 is no class and gets level
  // 0. Minutes left are printed as stored, even -5 and 1440.
  static const struct {
    const char* what;
    std::uint16_t speed;
    std::int16_t config_port;
    std::int16_t port_override;
    const char* sysop;
    const char* user;
    std::uint8_t video;
    Privilege privilege;
    std::int16_t minutes_left;
    std::size_t line;  // 1-based
    const char* expected;
  } cases[] = {
      {"local call", 0, 1, 3, "A B", "C D", 0, 2, 0, 4, "COM0"},
      {"local speed", 0, 1, -1, "A B", "C D", 0, 2, 0, 5, "0 BAUD,N,8,1"},
      {"port 0 is COM1", 2400, 0, -1, "A B", "C D", 0, 2, 0, 4, "COM1"},
      {"port 1 is COM2", 2400, 1, -1, "A B", "C D", 0, 2, 0, 4, "COM2"},
      {"-s3 as given", 2400, 1, 3, "A B", "C D", 0, 2, 0, 4, "COM3"},
      {"-s0 as given", 2400, 1, 0, "A B", "C D", 0, 2, 0, 4, "COM0"},
      {"negative port", 2400, -5, -1, "A B", "C D", 0, 2, 0, 4, "COM-4"},
      {"speed", 38400, 0, -1, "A B", "C D", 0, 2, 0, 5, "38400 BAUD,N,8,1"},
      {"top speed", 65535, 0, -1, "A B", "C D", 0, 2, 0, 5, "65535 BAUD,N,8,1"},
      {"sysop one word", 0, 0, -1, "Sysop", "C D", 0, 2, 0, 3, ""},
      {"caller one word", 0, 0, -1, "A B", "Cher", 0, 2, 0, 7, "Cher"},
      {"caller one word: no last name", 0, 0, -1, "A B", "Cher", 0, 2, 0, 8,
       ""},
      {"sysop two blanks", 0, 0, -1, "A B C", "C D", 0, 2, 0, 3, "B C"},
      {"empty user", 0, 0, -1, "A B", "", 0, 2, 0, 7, ""},
      {"empty user rest", 0, 0, -1, "A B", "", 0, 2, 0, 8, ""},
      {"leading blank", 0, 0, -1, "A B", " Doe", 0, 2, 0, 7, ""},
      {"trailing blank", 0, 0, -1, "A B", "John ", 0, 2, 0, 8, ""},
      {"video 0", 0, 0, -1, "A B", "C D", 0, 2, 0, 10, "0"},
      {"video 2", 0, 0, -1, "A B", "C D", 2, 2, 0, 10, "2"},
      {"video 3", 0, 0, -1, "A B", "C D", 3, 2, 0, 10, "0"},
      {"twit", 0, 0, -1, "A B", "C D", 0, -2, 0, 11, "0"},
      {"sysop", 0, 0, -1, "A B", "C D", 0, 10, 0, 11, "100"},
      {"privilege 9", 0, 0, -1, "A B", "C D", 0, 9, 0, 11, "0"},
      {"minutes left", 0, 0, -1, "A B", "C D", 0, 2, -5, 12, "-5"},
      // DORINFO1.DEF keeps its own rule: no door-kit limit.
      {"1440 minutes left", 0, 0, -1, "A B", "C D", 0, 2, 1440, 12, "1440"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PrmFields fields = sample_fields();
    fields.port = c.config_port;
    fields.sysop_name = c.sysop;
    // A new record for each row, so nothing set for one case carries over to the next.
    LastUserRecord record;
    put_u16le(record.bytes, lu::kSpeedAt, c.speed);
    put_text(record, lu::kUserNameAt, lu::kUserNameWidth, c.user);
    put_u8(record.bytes, lu::kVideoModeAt, c.video);
    put_s16le(record.bytes, lu::kPrivilegeAt, c.privilege);
    put_s16le(record.bytes, lu::kMinutesLeftAt, c.minutes_left);
    RunOptions options;
    options.port_override = c.port_override;
    const auto lines = lines_of(door_info_text(
        make_caller(record, config_of(fields), options, LocalTime{})));
    // Guards the indexing below, and also catches a value that adds or drops a line.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[c.line - 1], c.expected);
    EXPECT_EQ(lines[5], " 0");
    EXPECT_EQ(lines[12], "-1");
  }
}

// Text from both the config and the caller's record may hold control characters. Each one becomes
// a blank, so the file keeps its 13 lines.
TEST(DoorInfoText, ControlCharactersCannotForgeLines) {
  PrmFields fields = sample_fields();
  fields.system_name = "Evil\r\nBBS";
  fields.sysop_name = "Sys\nop Name\x7f";
  LastUserRecord record;
  put_s16le(record.bytes, lu::kPrivilegeAt, 2);  // level 30
  put_text(record, lu::kUserNameAt, lu::kUserNameWidth, "Mal\rlory X\tY");
  // A location that tries to end its line and give itself level 100.
  put_text(record, lu::kLocationAt, lu::kLocationWidth,
           "Town\r\n0\r\n100\r\n9");
  RunOptions options;
  const auto lines = lines_of(door_info_text(
      make_caller(record, config_of(fields), options, LocalTime{})));
  ASSERT_EQ(lines.size(), 13u);
  EXPECT_EQ(lines[0], "Evil  BBS");
  EXPECT_EQ(lines[1], "Sys op");  // split at the blank, then the LF blanked
  // 0x7f lies above the printable characters, not below them, and has to be blanked as well. The
  // blank it leaves at the end is kept.
  EXPECT_EQ(lines[2], "Name ");
  EXPECT_EQ(lines[6], "Mal lory");
  EXPECT_EQ(lines[7], "X Y");
  EXPECT_EQ(lines[8], "Town  0  100  9");
  // The level still comes from privilege 2 in the record, not from the text in the location.
  EXPECT_EQ(lines[10], "30");
}

}  // namespace
}  // namespace varnex
