#include "convert/door_changes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "dropfiles/exit_info.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "support/caller_fixture.h"
#include "support/run_harness.h"

namespace varnex {
namespace {

namespace lu = last_user;
namespace ei = exit_info;
using testing::Bytes;
using testing::bytes_of;
using testing::RunHarness;
using testing::stamped;

TEST(LevelToPrivilege, EveryClassAgainstTheDoorsLevels) {
  static const std::uint16_t kLevels[] = {0, 5, 9, 10, 15, 89, 90, 95, 200};
  static const struct {
    Privilege current;
    Privilege after[9];  // for each of kLevels
  } rows[] = {
      // A level equal to the one -i gave leaves the class; below 10 is TWIT.
      {-2, {-2, -2, -2, 0, 0, 7, -2, -2, -2}},  // TWIT (level 0)
      {0, {-2, -2, -2, 0, 0, 7, 0, 0, 0}},      // DISGRACE
      {1, {-2, -2, -2, 0, 0, 7, 1, 1, 1}},      // LIMITED
      {2, {-2, -2, -2, 0, 0, 7, 2, 2, 2}},      // NORMAL
      {3, {-2, -2, -2, 0, 0, 7, 3, 3, 3}},      // WORTHY
      {4, {-2, -2, -2, 0, 0, 7, 4, 4, 4}},      // PRIVIL
      {5, {-2, -2, -2, 0, 0, 7, 5, 5, 5}},      // FAVORED
      {6, {-2, -2, -2, 0, 0, 7, 6, 6, 6}},      // EXTRA
      {7, {-2, -2, -2, 0, 0, 7, 7, 7, 7}},      // CLERK
      {8, {-2, -2, -2, 0, 0, 7, 8, 8, 8}},      // ASSTSYSOP (level 90)
      {10, {-2, -2, -2, 0, 0, 7, 10, 10, 10}},  // SYSOP (level 100)
      {11, {11, -2, -2, 0, 0, 7, 11, 11, 11}},  // HIDDEN (level 0) stays
      {-1, {-1, -2, -2, 0, 0, 7, -1, -1, -1}},  // no class: level 0
      {9, {9, -2, -2, 0, 0, 7, 9, 9, 9}},       // no class: level 0
  };
  for (const auto& row : rows) {
    for (std::size_t i = 0; i < std::size(kLevels); ++i) {
      SCOPED_TRACE("privilege " + std::to_string(row.current) + ", level " +
                   std::to_string(kLevels[i]));
      EXPECT_EQ(level_to_privilege(kLevels[i], row.current), row.after[i]);
    }
  }
  // Every band of ten from 10 to 89 opens at its class's level.
  static const struct {
    std::uint16_t level;
    Privilege after;
  } bands[] = {{10, 0}, {19, 0}, {20, 1}, {29, 1}, {30, 2}, {40, 3},
               {50, 4}, {60, 5}, {70, 6}, {80, 7}, {89, 7}};
  for (const auto& band : bands) {
    SCOPED_TRACE(band.level);
    EXPECT_EQ(level_to_privilege(band.level, privilege::kSysop), band.after);
  }
}

TEST(CarryCounter, NearestValueWithTheDoorsLow16Bits) {
  constexpr std::int64_t kUnsigned = 0xFFFFFFFF;
  constexpr std::int64_t kSigned = 0x7FFFFFFF;
  static const struct {
    std::int64_t before;
    std::uint16_t from_door;
    std::int64_t top;
    std::int64_t after;
  } cases[] = {
      {0, 0, kUnsigned, 0},
      {0, 100, kUnsigned, 100},
      {0, 40000, kUnsigned, 40000},
      {40000, 40000, kUnsigned, 40000},  // untouched
      {40000, 40100, kUnsigned, 40100},
      {40000, 39900, kUnsigned, 39900},
      {100, 60000, kUnsigned, 60000},  // -5,536 is below 0
      {65000, 464, kUnsigned, 66000},  // raised across 65,536
      {65535, 0, kUnsigned, 65536},
      {65536, 0, kUnsigned, 65536},      // untouched
      {65536, 65535, kUnsigned, 65535},  // lowered by 1 across 65,536
      {70000, 4464, kUnsigned, 70000},   // untouched
      {70000, 4564, kUnsigned, 70100},
      {70000, 4364, kUnsigned, 69900},
      {70000, 65000, kUnsigned, 65000},
      {131072 + 65500, 65500 + 100 - 65536, kUnsigned, 131072 + 65600},
      {32768, 0, kUnsigned, 65536},  // 0 and 65,536 as near: the larger
      {4294967295, 65535, kUnsigned, 4294967295},
      {4294967295, 65435, kUnsigned, 4294967195},
      {4294967295, 99, kUnsigned, 4294901859},  // 2^32 + 99 is past the top
      // Raised to exactly the top, which the field holds.
      {4294967195, 65535, kUnsigned, 4294967295},
      {kSigned - 100, 0xFFFF, kSigned, kSigned},
      // Kilobytes downloaded today is signed: a negative value is kept when
      // the door left it, and counts as 0 when the door changed it.
      {-5, 65531, kSigned, -5},
      {-5, 12, kSigned, 12},
      {-25536, 40000, kSigned, -25536},
      {-25536, 40100, kSigned, 40100},
      {kSigned, 0xFFFF, kSigned, kSigned},
      {kSigned, 0, kSigned, kSigned - 0xFFFF},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " door " +
                 std::to_string(c.from_door));
    EXPECT_EQ(carry_counter(c.before, c.from_door, c.top), c.after);
  }
}

// A text door file holds the whole number: only a door that can have
// written the low 16 bits of it goes through the carry.
TEST(CarryTextCounter, LowHalvesAreCarriedWholeValuesTaken) {
  constexpr std::int64_t kUnsigned = 0xFFFFFFFF;
  constexpr std::int64_t kSigned = 0x7FFFFFFF;
  static const struct {
    std::int64_t before;
    std::int64_t from_door;
    std::int64_t top;
    std::int64_t after;
  } cases[] = {
      {70000, 4464, kUnsigned, 70000},  // a 16-bit door that left it
      {70000, 4564, kUnsigned, 70100},  // ... and one that added 100
      {70000, 65535, kUnsigned, 65535},
      {70000, 65536, kUnsigned, 65536},  // no 16-bit door writes this
      {70000, 90000, kUnsigned, 90000},
      {70000, 0, kUnsigned, 65536},
      {2048, 3000, kUnsigned, 3000},
      {0, 4294967295, kUnsigned, 4294967295},
      {-5, 0, kSigned, 0},  // a negative count is written as 0
      {-5, 12, kSigned, 12},
      {100000, 500, kSigned, 131572},
      {100000, 500000, kSigned, 500000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " door " +
                 std::to_string(c.from_door));
    EXPECT_EQ(carry_text_counter(c.before, c.from_door, c.top), c.after);
  }
}

// EXITINFO.BBS's kilobytes today is signed: the door's change is the
// 16-bit difference from what -i wrote.
TEST(CarryKilobytesToday, SignedDifferenceAddedToTheRecord) {
  static const struct {
    std::int32_t before;
    std::int16_t from_door;
    std::int32_t after;
  } cases[] = {
      {350, 350, 350},         // untouched
      {350, 400, 400},         // 50 K more
      {350, -50, -50},         // 400 K given back
      {40000, -25536, 40000},  // 40,000 is written as -25,536
      {40000, -25436, 40100},  // ... and 100 more
      {70000, 4464, 70000},    // 70,000 is written as 4,464
      {70000, 4564, 70100},    // ... and 100 more
      {70000, 4364, 69900},
      {-5, -5, -5},  // a negative count the door left
      {-5, 10, 10},
      {0, 32767, 32767},            // the largest change
      {0, -32768, -32768},          // the smallest
      {2147483647, 0, 2147483647},  // written as -1: a change of +1, capped
      {2147483600, -1, 2147483647},
      {-2147483647 - 1, -1, -2147483647 - 1},  // written as 0: capped
      {-2147483647 - 1, 1, -2147483647},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.before) + " door " +
                 std::to_string(c.from_door));
    EXPECT_EQ(carry_kilobytes_today(c.before, c.from_door), c.after);
  }
}

TEST(CreditMinutes, AddedWithinTheSigned16BitField) {
  static const struct {
    std::int16_t left;
    std::int64_t credit;
    std::int16_t after;
  } cases[] = {
      {47, 10, 57},       {47, -10, 37},         {47, -100, -53},
      {32760, 10, 32767}, {-32760, -10, -32768}, {-5, 5, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.left) + " + " + std::to_string(c.credit));
    EXPECT_EQ(credit_minutes(c.left, c.credit), c.after);
  }
}

// Whether byte `i` of a last-user file belongs to a field that -o writes
// from EXITINFO.BBS.
bool in_updated_field(std::size_t i) {
  return (i >= lu::kPrivilegeAt && i < lu::kPrivilegeAt + 2) ||
         (i >= lu::kMinutesOnLineAt && i < lu::kMinutesOnLineAt + 2) ||
         (i >= lu::kKilobytesUploadedAt && i < lu::kKilobytesUploadedAt + 4) ||
         (i >= lu::kKilobytesDownloadedAt &&
          i < lu::kKilobytesDownloadedAt + 4) ||
         (i >= lu::kKilobytesTodayAt && i < lu::kKilobytesTodayAt + 4);
}

// A last-user record whose every byte is different from its neighbours',
// so that any byte written by mistake shows.
LastUserRecord patterned_record() {
  LastUserRecord record;
  for (std::size_t i = 0; i < lu::kSize; ++i) {
    record.bytes[i] = static_cast<std::uint8_t>(i * 7 + 3);
  }
  return record;
}

TEST(UpdateLastUser, WritesTheFiveFieldsAndNothingElse) {
  LastUserRecord record = patterned_record();
  put_s16le(record.bytes, lu::kPrivilegeAt, privilege::kNormal);
  put_u32le(record.bytes, lu::kKilobytesTodayAt, 10);
  put_u32le(record.bytes, lu::kKilobytesUploadedAt, 70000);
  put_u32le(record.bytes, lu::kKilobytesDownloadedAt, 200000);
  const LastUserRecord before = record;
  ExitInfoRecord exit_record;
  for (auto& byte : exit_record.bytes) byte = 0xA5;  // a door's other fields
  put_u16le(exit_record.bytes, ei::kSecurityLevelAt, 45);
  put_s16le(exit_record.bytes, ei::kMinutesOnLineAt, -3);
  put_s16le(exit_record.bytes, ei::kKilobytesTodayAt, 410);
  put_u16le(exit_record.bytes, ei::kKilobytesUploadedAt, 4464 + 10);
  // 200,000 is 3 * 65,536 + 3,392.
  put_u16le(exit_record.bytes, ei::kKilobytesDownloadedAt, 3392 + 20);
  apply_door_changes(read_exit_info(exit_record), record);

  EXPECT_EQ(get_s16le(record.bytes, lu::kPrivilegeAt), privilege::kWorthy);
  EXPECT_EQ(get_s16le(record.bytes, lu::kMinutesOnLineAt), -3);
  EXPECT_EQ(get_s32le(record.bytes, lu::kKilobytesTodayAt), 410);
  EXPECT_EQ(get_u32le(record.bytes, lu::kKilobytesUploadedAt), 70010u);
  EXPECT_EQ(get_u32le(record.bytes, lu::kKilobytesDownloadedAt), 200020u);
  for (std::size_t i = 0; i < lu::kSize; ++i) {
    if (!in_updated_field(i)) {
      ASSERT_EQ(record.bytes[i], before.bytes[i]) << i;
    }
  }
}

// The sample system with `last_user` as its caller, and an EXITINFO.BBS in
// C:\DOOR as a door left it for that caller: level 200, 42 minutes on
// line, 400 K today, 1,500 K up and 100 K more down than the sample's
// 70,000 (whose low 16 bits are 4,464).
void add_system_after_door(RunHarness& h, const Bytes& last_user) {
  testing::add_system(h, last_user);
  ExitInfoRecord exit_record;
  const std::string name(get_zstring(last_user, lu::kUserNameAt, 35));
  put_counted(exit_record.bytes, ei::kUserNameAt, 35, name);
  put_u16le(exit_record.bytes, ei::kSecurityLevelAt, 200);
  put_s16le(exit_record.bytes, ei::kMinutesOnLineAt, 42);
  put_s16le(exit_record.bytes, ei::kKilobytesTodayAt, 400);
  put_u16le(exit_record.bytes, ei::kKilobytesUploadedAt, 1500);
  put_u16le(exit_record.bytes, ei::kKilobytesDownloadedAt, 4564);
  h.files.files["C:\\DOOR\\EXITINFO.BBS"] =
      Bytes(exit_record.bytes.begin(), exit_record.bytes.end());
}

TEST(ToLastUser, ReportsAndRewritesTheRecord) {
  RunHarness h;
  add_system_after_door(h, bytes_of(sample_caller()));
  EXPECT_EQ(h.run({"-n10", "-dC:\\DOOR", "-o"}), 0);
  EXPECT_EQ(h.err.text(), "");
  // What the record holds now: level 200 leaves FAVORED.
  EXPECT_EQ(h.out.text(),
            stamped("Updating File Data for Anna Maria Lindqvist\n") +
                stamped("Security Level : 60 - FAVORED\n") +
                stamped("Time Online    : 42\n") +
                stamped("Downloads Today: 400\n") +
                stamped("Uploads        : 1500\n") +
                stamped("DownloadsK     : 70100\n") +
                stamped("Successfully updated LASTUS0A.BBS\n\n"));
  LastUserRecord expected = sample_caller();
  put_s16le(expected.bytes, lu::kMinutesOnLineAt, 42);
  put_u32le(expected.bytes, lu::kKilobytesTodayAt, 400);
  put_u32le(expected.bytes, lu::kKilobytesUploadedAt, 1500);
  put_u32le(expected.bytes, lu::kKilobytesDownloadedAt, 70100);
  EXPECT_EQ(h.files.files["C:\\MAX\\LASTUS0A.BBS"], bytes_of(expected));
  EXPECT_EQ(h.files.files["C:\\MAX\\LASTUSER.BBS"], bytes_of(sample_caller()));
  EXPECT_EQ(h.files.access["C:\\MAX\\LASTUS0A.BBS"],
            NewFileAccess::kLikeExisting);
  // The caller's permanent record is on the disk before it replaces the
  // old one.
  EXPECT_EQ(
      std::count_if(h.files.log.begin(), h.files.log.end(),
                    [](const std::string& step) {
                      return step.starts_with("flush C:\\MAX\\LASTUS0A.BBS.~");
                    }),
      1);
}

// The security line names what the record got, not what the door asked.
TEST(ToLastUser, StatusLinesShowTheStoredLevel) {
  static const struct {
    std::int16_t level;
    const char* line;
  } cases[] = {
      {0, "Security Level : 0 - TWIT\n"},
      {5, "Security Level : 0 - TWIT\n"},
      {15, "Security Level : 10 - DISGRACE\n"},
      {20, "Security Level : 20 - LIMITED\n"},
      {80, "Security Level : 80 - CLERK\n"},
      {95, "Security Level : 60 - FAVORED\n"},  // refused: as it was
      {109, "Security Level : 60 - FAVORED\n"},
      {-1, "Security Level : 60 - FAVORED\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    RunHarness h;
    add_system_after_door(h, bytes_of(sample_caller()));
    Bytes& exit_info = h.files.files["C:\\DOOR\\EXITINFO.BBS"];
    put_s16le(exit_info, ei::kSecurityLevelAt, c.level);
    EXPECT_EQ(h.run({"-dC:\\DOOR", "-o"}), 0);
    EXPECT_NE(h.out.text().find(stamped(c.line)), std::string::npos)
        << h.out.text();
  }
}

// EXITINFO.BBS decides whose drop files these are: its name, as long as
// its length byte says, must be the one -i writes for the record.
TEST(ToLastUser, ExitInfoMustNameTheRecordsCaller) {
  static const struct {
    const char* what;
    std::string name;     // the bytes after the length byte
    std::uint8_t length;  // the length byte
    const char* shown;    // the name in the error; none: accepted
  } cases[] = {
      {"as written", "Anna Maria Lindqvist", 20, nullptr},
      {"in capitals", "ANNA MARIA LINDQVIST", 20, nullptr},
      {"in small letters", "anna maria lindqvist", 20, nullptr},
      {"a stale tail behind the length", "Anna Maria LindqvistXYZ", 20,
       nullptr},
      // "Bob" written over the name with its length: the rest is stale.
      {"a shorter name over it", "Boba Maria Lindqvist", 3, "Bob"},
      {"another caller", "Erik Svensson", 13, "Erik Svensson"},
      {"cut short", "Anna Maria Lindqvis", 19, "Anna Maria Lindqvis"},
      {"empty", "", 0, ""},
      {"a control byte", "Anna\x1b[2J", 8, "Anna [2J"},
      {"a length past the field", std::string(35, 'z'), 200,
       "zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    add_system_after_door(h, bytes_of(sample_caller()));
    Bytes& exit_info = h.files.files["C:\\DOOR\\EXITINFO.BBS"];
    std::fill_n(exit_info.begin() + ei::kUserNameAt, 36, 0);
    std::copy(c.name.begin(), c.name.end(),
              exit_info.begin() + ei::kUserNameAt + 1);
    exit_info[ei::kUserNameAt] = c.length;
    const auto before = h.files.files;
    if (c.shown == nullptr) {
      EXPECT_EQ(h.run({"-dC:\\DOOR", "-o"}), 0);
      EXPECT_EQ(h.err.text(), "");
      continue;
    }
    EXPECT_EQ(h.run({"-dC:\\DOOR", "-o"}), 1);
    EXPECT_EQ(h.err.text(),
              std::string("Error: C:\\DOOR\\EXITINFO.BBS belongs to ") +
                  c.shown + ", not to Anna Maria Lindqvist\n");
    // The status line shows the name by its length byte too.
    EXPECT_EQ(h.out.text(),
              stamped(std::string("Updating File Data for ") + c.shown + "\n"));
    EXPECT_EQ(h.files.files, before);  // nothing written, nothing removed
  }
}

// -i writes the first 35 characters of a longer name.
TEST(ToLastUser, ALongNameIsComparedAsWritten) {
  LastUserRecord record = sample_caller();
  // 36 characters: the whole field, with no zero after them.
  testing::put_text(record, lu::kUserNameAt, lu::kUserNameWidth,
                    "Anna Maria Lindqvist Sundstrom Ekbom");
  RunHarness h;
  add_system_after_door(h, bytes_of(record));
  EXPECT_EQ(h.run({"-q", "-dC:\\DOOR", "-o"}), 0);
  EXPECT_EQ(h.err.text(), "");
}

TEST(ToLastUser, BytesOutsideTheFiveFieldsStayInWholeAndLongFiles) {
  const Bytes record = bytes_of(patterned_record());
  Bytes longer = record;
  for (std::size_t i = 240; i < 65536; ++i) {
    longer.push_back(static_cast<std::uint8_t>(i * 13 + 1));
  }
  static const struct {
    const char* what;
    std::size_t length;
  } cases[] = {{"240 bytes", 240},
               // A Maximus 3 record's length, and one byte more.
               {"460 bytes", 460},
               {"461 bytes", 461},
               {"540 bytes", 540},
               {"65536 bytes", 65536}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes file(longer.begin(),
                     longer.begin() + static_cast<long>(c.length));
    RunHarness h;
    add_system_after_door(h, file);
    EXPECT_EQ(h.run({"-q", "-dC:\\DOOR", "-o"}), 0);
    const Bytes& after = h.files.files["C:\\MAX\\LASTUSER.BBS"];
    const Bytes& expected = file;
    ASSERT_EQ(after.size(), expected.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (!in_updated_field(i)) {
        ASSERT_EQ(after[i], expected[i]) << i;
      }
    }
  }
}

TEST(ToLastUser, RoundTripWithoutChangesGivesTheRecordBack) {
  static const Privilege kPrivileges[] = {-2, 0, 1,  2,  3,  4, 5,  6,
                                          7,  8, 10, 11, -1, 9, 12, -300};
  static const std::uint32_t kCounters[] = {0,     1,     40000,      65535,
                                            65536, 70000, 4294967295u};
  for (const Privilege privilege : kPrivileges) {
    for (const std::uint32_t counter : kCounters) {
      SCOPED_TRACE("privilege " + std::to_string(privilege) + ", counter " +
                   std::to_string(counter));
      LastUserRecord record = sample_caller();
      put_s16le(record.bytes, lu::kPrivilegeAt, privilege);
      put_u32le(record.bytes, lu::kKilobytesTodayAt, counter);
      put_u32le(record.bytes, lu::kKilobytesUploadedAt, counter ^ 0x5A5A5);
      RunHarness h;
      add_system_after_door(h, bytes_of(record));
      ASSERT_EQ(h.run({"-q", "-dC:\\DOOR", "-i"}), 0);
      ASSERT_EQ(h.run({"-q", "-dC:\\DOOR", "-o"}), 0);
      EXPECT_EQ(h.files.files["C:\\MAX\\LASTUSER.BBS"], bytes_of(record));
    }
  }
}

TEST(ToLastUser, Failures) {
  static const struct {
    const char* what;
    std::function<void(RunHarness&)> arrange;
    std::string err;
  } cases[] = {
      {"no EXITINFO.BBS",
       [](RunHarness& h) { h.files.files.erase("C:\\DOOR\\EXITINFO.BBS"); },
       "Error opening C:\\DOOR\\EXITINFO.BBS\n  No such file or directory\n"},
      {"EXITINFO.BBS a byte short",
       [](RunHarness& h) {
         h.files.files["C:\\DOOR\\EXITINFO.BBS"].pop_back();
       },
       "Error: C:\\DOOR\\EXITINFO.BBS is not a complete exit-information "
       "record\n"},
      {"empty EXITINFO.BBS",
       [](RunHarness& h) { h.files.files["C:\\DOOR\\EXITINFO.BBS"].clear(); },
       "Error: C:\\DOOR\\EXITINFO.BBS is not a complete exit-information "
       "record\n"},
      {"no last-user file",
       [](RunHarness& h) { h.files.files.erase("C:\\MAX\\LASTUSER.BBS"); },
       "Error opening C:\\MAX\\LASTUSER.BBS\n  No such file or directory\n"},
      // Written back whole, a short file would give Maximus zeros for what
      // was missing: a record with no name.
      {"last-user file a byte short",
       [](RunHarness& h) { h.files.files["C:\\MAX\\LASTUSER.BBS"].pop_back(); },
       "Error: C:\\MAX\\LASTUSER.BBS is not a complete last-user record\n"},
      {"last-user file empty",
       [](RunHarness& h) { h.files.files["C:\\MAX\\LASTUSER.BBS"].clear(); },
       "Error: C:\\MAX\\LASTUSER.BBS is not a complete last-user record\n"},
      {"last-user file larger than 64 KiB",
       [](RunHarness& h) {
         h.files.files["C:\\MAX\\LASTUSER.BBS"].resize(65537, 0xEE);
       },
       "Error opening C:\\MAX\\LASTUSER.BBS\n  larger than 65536 bytes\n"},
      {"last-user file cannot be replaced",
       [](RunHarness& h) { h.files.read_only_directories.insert("C:\\MAX"); },
       "Error opening C:\\MAX\\LASTUSER.BBS\n  Permission denied\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    add_system_after_door(h, bytes_of(sample_caller()));
    c.arrange(h);
    const auto before = h.files.files;
    EXPECT_EQ(h.run({"-dC:\\DOOR", "-o"}), 1);
    EXPECT_EQ(h.err.text(), c.err);
    EXPECT_EQ(h.out.text().find("Successfully"), std::string::npos);
    // The values come out only once they are stored.
    EXPECT_EQ(h.out.text().find("DownloadsK"), std::string::npos);
    EXPECT_EQ(h.files.files, before);
  }
}

TEST(ToLastUser, LongerExitInfoIsReadForItsFirstRecord) {
  RunHarness h;
  add_system_after_door(h, bytes_of(sample_caller()));
  h.files.files["C:\\DOOR\\EXITINFO.BBS"].resize(2000, 0xEE);
  EXPECT_EQ(h.run({"-q", "-dC:\\DOOR", "-o"}), 0);
  const Bytes& after = h.files.files["C:\\MAX\\LASTUSER.BBS"];
  EXPECT_EQ(after.size(), 240u);
  EXPECT_EQ(after[lu::kMinutesOnLineAt], 42);
}

TEST(ToLastUser, QuietRunWritesNothingOnStandardOutput) {
  RunHarness h;
  add_system_after_door(h, bytes_of(sample_caller()));
  EXPECT_EQ(h.run({"-q", "-dC:\\DOOR", "-o"}), 0);
  EXPECT_EQ(h.out.text(), "");
  EXPECT_EQ(h.err.text(), "");
}

}  // namespace
}  // namespace varnex
