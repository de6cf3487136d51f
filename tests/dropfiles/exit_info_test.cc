/*
 * Turns user records built in memory into EXITINFO.BBS records and checks the bytes that come out.
 * A test writes raw fields into a LastUserRecord; make_exit_info passes it through caller_of,
 * which loads a sample configuration from a file system in memory, and then through
 * exit_info_record. Going through the Caller means a failure here can come from either conversion.
 * The tests share no state, since each conversion loads its own configuration.
 */
#include "dropfiles/exit_info.h"

#include <gtest/gtest.h>

#include <string>

#include "convert/make_caller.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "steps/load.h"
#include "support/memory_file_system.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace lu = last_user;
namespace ei = exit_info;

// Writes the letters alone, with no terminating zero, so a test can fill a field to its last byte.
// Nothing checks the bounds: offset plus length must stay within the record.
void put_text(LastUserRecord& record, std::size_t offset,
              std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    record.bytes[offset + i] = static_cast<std::uint8_t>(text[i]);
  }
}

// Run options and time keep their defaults, so only the record and the sample configuration shape
// the result. EXPECT is used because ASSERT works only in functions that return void; after a
// failed load the conversion still runs.
Caller caller_of(const LastUserRecord& record) {
  testing::MemoryFileSystem files;
  files.files["MAX.PRM"] = make_prm_image(sample_prm_fields("C:\\MAX"));
  PrmConfig config;
  EXPECT_TRUE(load_config(files, "MAX.PRM", &config).ok());
  return make_caller(record, config, RunOptions{}, LocalTime{});
}

ExitInfoRecord make_exit_info(const LastUserRecord& record) {
  return exit_info_record(caller_of(record));
}

TEST(MakeExitInfo, EveryByteOfTheSampleCaller) {
  const LastUserRecord record = sample_caller();
  const ExitInfoRecord made = make_exit_info(record);
  const ExitInfoRecord expected = testing::expected_sample_exit_info();
  // Comparing byte by byte lets the trace name the offset of the first difference, where ASSERT
  // ends the test.
  for (std::size_t i = 0; i < ei::kSize; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(made.bytes[i], expected.bytes[i]);
  }
  // The door information file shows the same cut location.
  EXPECT_EQ(caller_of(record).location, "Sundsvall, Vasternorrland");
}

TEST(MakeExitInfo, TextsAreCutToTheirFields) {
  static const struct {
    const char* what;
    // The source field in the user record; its width is the full field, with no byte set aside for
    // a zero.
    std::size_t lu_at;
    std::size_t lu_width;
    // The target field: a length byte at ei_at, then room for ei_max characters.
    std::size_t ei_at;
    std::size_t ei_max;
  } fields[] = {
      {"user name", lu::kUserNameAt, lu::kUserNameWidth, ei::kUserNameAt, 35},
      {"location", lu::kLocationAt, lu::kLocationWidth, ei::kLocationAt, 25},
      {"password", lu::kPasswordAt, lu::kPasswordWidth, ei::kPasswordAt, 15},
      {"alias", lu::kAliasAt, lu::kAliasWidth, ei::kAliasAt, 35},
  };
  for (const auto& f : fields) {
    // Every length up to a full field with no terminating zero.
    for (std::size_t length = 0; length <= f.lu_width; ++length) {
      SCOPED_TRACE(std::string(f.what) + " " + std::to_string(length));
      LastUserRecord record;
      const std::string text(length, 'a');
      put_text(record, f.lu_at, text);
      // A neighbour field full of letters shows any read past the field.
      if (f.lu_at + f.lu_width < lu::kSize) {
        // Skipped for a field that ends the record, where these letters would land outside its
        // bytes.
        put_text(record, f.lu_at + f.lu_width, "ZZ");
      }
      const ExitInfoRecord made = make_exit_info(record);
      const std::size_t kept = std::min(length, f.ei_max);
      EXPECT_EQ(made.bytes[f.ei_at], kept);
      EXPECT_EQ(get_counted(made.bytes, f.ei_at, f.ei_max),
                text.substr(0, kept));
      // The unused tail must be zero as well. A location of 10 letters has them at ei_at + 1 to
      // ei_at + 10, and ei_at + 11 to ei_at + 25 must hold 0.
      for (std::size_t i = kept; i < f.ei_max; ++i) {
        ASSERT_EQ(made.bytes[f.ei_at + 1 + i], 0) << i;
      }
    }
  }
}

// The alias is three letters longer than its 35-character target, so a copy that missed the limit
// would run on into the field behind it.
TEST(MakeExitInfo, LongAliasLeavesTheNextDoorFieldZero) {
  LastUserRecord record;
  put_text(record, lu::kAliasAt, std::string(38, 'q'));  // no zero at all
  const ExitInfoRecord made = make_exit_info(record);
  EXPECT_EQ(made.bytes[ei::kAliasAt], 35);
  EXPECT_EQ(made.bytes[ei::kDoorKitFieldAt], 0);
  EXPECT_EQ(made.bytes[ei::kDoorKitFieldAt + 1], 0);
}

TEST(MakeExitInfo, FullUserNameIsFollowedByTheLocationLength) {
  LastUserRecord record;
  put_text(record, lu::kUserNameAt, std::string(35, 'n'));
  put_text(record, lu::kLocationAt, "Ostersund");
  const ExitInfoRecord made = make_exit_info(record);
  // Plain offsets pin the layout apart from the named constants. The length is at 241, the 35
  // letters fill 242 to 276, and the location's length byte follows at once at 277, with no zero
  // between.
  EXPECT_EQ(made.bytes[241], 35);
  EXPECT_EQ(made.bytes[276], 'n');
  EXPECT_EQ(made.bytes[277], 9);
  EXPECT_EQ(made.bytes[278], 'O');
}

TEST(MakeExitInfo, SecurityLevelPerPrivilege) {
  static const struct {
    Privilege privilege;
    std::uint16_t level;
  } cases[] = {
      {privilege::kTwit, 0},
      {privilege::kDisgrace, 10},
      {privilege::kNormal, 30},
      {privilege::kAsstSysop, 90},
      {privilege::kSysop, 100},
      {privilege::kHidden, 0},
      {-1, 0},
      {9, 0},
      {12, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.privilege);
    LastUserRecord record;
    // The privilege is stored signed, so -1 goes in as 0xFFFF. It must give level 0, as 9 and 12
    // do, and not wrap to a high level.
    put_s16le(record.bytes, lu::kPrivilegeAt, c.privilege);
    EXPECT_EQ(get_u16le(make_exit_info(record).bytes, ei::kSecurityLevelAt),
              c.level);
  }
}

TEST(MakeExitInfo, CountersKeepTheirLow16Bits) {
  LastUserRecord record;
  // The high half is dropped, not clamped: 65536 is 0x10000 and leaves 0, while 131071 is 0x1FFFF
  // and leaves 65535. 40000 fits, but only as an unsigned value.
  put_u32le(record.bytes, lu::kKilobytesUploadedAt, 65536);
  put_u32le(record.bytes, lu::kKilobytesDownloadedAt, 131071);
  put_u32le(record.bytes, lu::kKilobytesTodayAt, 40000);
  const ExitInfoRecord made = make_exit_info(record);
  EXPECT_EQ(get_u16le(made.bytes, ei::kKilobytesUploadedAt), 0);
  EXPECT_EQ(get_u16le(made.bytes, ei::kKilobytesDownloadedAt), 65535);
  EXPECT_EQ(get_u16le(made.bytes, ei::kKilobytesTodayAt), 40000);
  EXPECT_EQ(get_u16le(made.bytes, ei::kUploadsAt), 0);
  EXPECT_EQ(get_u16le(made.bytes, ei::kDownloadsAt), 0);
}

TEST(MakeExitInfo, AttributeBits) {
  // The single-bit rows tie one source bit to one target bit. The row of unread bits is the
  // complement of the bits used: 0xFC leaves out 0x03, 0xEA leaves out 0x15 and 0xFF6F leaves out
  // 0x0090. With all source bits set, the targets add up to 0x0E and 0x0F.
  static const struct {
    std::uint8_t video;
    std::uint8_t options;
    std::uint16_t second_options;
    std::uint8_t attributes;
    std::uint8_t second_attributes;
  } cases[] = {
      {0, 0, 0, 0, 0},
      {0, 0, 0x0080, 0x02, 0},
      {0, 0, 0x0010, 0x04, 0},
      {1, 0, 0, 0x08, 0},
      {2, 0, 0, 0, 0x02},
      {3, 0, 0, 0x08, 0x02},
      {0, 0x01, 0, 0, 0x01},
      {0, 0x04, 0, 0, 0x04},
      {0, 0x10, 0, 0, 0x08},
      // Bits nobody reads set nothing.
      {0xFC, 0xEA, 0xFF6F, 0, 0},
      {0xFF, 0xFF, 0xFFFF, 0x0E, 0x0F},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.video);
    SCOPED_TRACE(c.options);
    SCOPED_TRACE(c.second_options);
    LastUserRecord record;
    put_u8(record.bytes, lu::kVideoModeAt, c.video);
    put_u8(record.bytes, lu::kOptionBitsAt, c.options);
    put_u16le(record.bytes, lu::kSecondOptionBitsAt, c.second_options);
    const ExitInfoRecord made = make_exit_info(record);
    EXPECT_EQ(made.bytes[ei::kAttributesAt], c.attributes);
    EXPECT_EQ(made.bytes[ei::kSecondAttributesAt], c.second_attributes);
  }
}

// Maximus 3 numbers its video modes: 3 is RIP, 4 and up plain text, so
// only ANSI (1) and AVATAR (2) set their bits; Maximus 2 sets them from the
// byte's two low bits.
TEST(MakeExitInfo, VideoBitsOfBothGenerations) {
  static const struct {
    bool maximus3;
    std::uint8_t video;
    std::uint8_t attributes;         // ANSI: 0x08 at 360
    std::uint8_t second_attributes;  // AVATAR: 0x02 at 392
  } cases[] = {
      {true, 0, 0, 0},     {true, 1, 0x08, 0},     {true, 2, 0, 0x02},
      {true, 3, 0, 0},     {true, 4, 0, 0},        {true, 5, 0, 0},
      {true, 7, 0, 0},     {true, 255, 0, 0},      {false, 1, 0x08, 0},
      {false, 2, 0, 0x02}, {false, 3, 0x08, 0x02}, {false, 5, 0x08, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.maximus3 ? "Maximus 3" : "Maximus 2") +
                 ", video " + std::to_string(c.video));
    LastUserRecord record;
    // The flag decides how the same byte is read: 5 has its low bit set and gives ANSI on Maximus
    // 2, but is plain text on Maximus 3.
    record.is_maximus3 = c.maximus3;
    put_u8(record.bytes, lu::kVideoModeAt, c.video);
    const ExitInfoRecord made = make_exit_info(record);
    EXPECT_EQ(made.bytes[360], c.attributes);
    EXPECT_EQ(made.bytes[392], c.second_attributes);
  }
}

// EXITINFO.BBS keeps its own rule for time: the minutes are not cut.
TEST(MakeExitInfo, MinutesOnLineAboveTheKitLimitStay) {
  LastUserRecord record;
  // A whole day of minutes, well above the 546 at which DOORFILE.SR and PCBOARD.SYS stop the
  // minutes left.
  put_s16le(record.bytes, lu::kMinutesOnLineAt, 1440);
  const ExitInfoRecord made = make_exit_info(record);
  EXPECT_EQ(get_s16le(made.bytes, 387), 1440);
}

}  // namespace
}  // namespace varnex
