// Maximus 3 systems in whole runs in memory: the 460-byte record told from
// the 240-byte one, its 16-bit levels through every drop file and back, and
// the fields only it has.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "support/caller_fixture.h"
#include "support/run_harness.h"

namespace varnex {
namespace {

namespace lu = last_user;
namespace m3 = maximus3;
namespace ei = exit_info;
using testing::Bytes;
using testing::RunHarness;
using testing::stamped;

// Every drop file, for the runs that write and read them all.
const std::vector<std::string> kAllFiles = {testing::every_drop_file_option()};

std::vector<std::string> with(std::vector<std::string> args,
                              const std::vector<std::string>& more) {
  args.insert(args.end(), more.begin(), more.end());
  return args;
}

// The sample system with `record` as task 0's caller and MAX.PRM as
// Maximus 3 writes it.
void add_maximus3_system(RunHarness& h, const Bytes& record) {
  testing::add_system(h, record);
  h.files.files["MAX.PRM"] =
      make_prm_image(sample_maximus3_prm_fields("C:\\MAX"));
}

// The lines of a text drop file in memory.
std::vector<std::string> lines_of(const Bytes& file) {
  return testing::lines_of(std::string(file.begin(), file.end()));
}

Bytes maximus3_file(std::uint16_t level) {
  LastUserRecord record = sample_maximus3_caller();
  set_m3_level(record, level);
  return file_bytes(record);
}

TEST(Maximus3, RecordToldBySizeAndRecordLengthByte) {
  static const struct {
    std::size_t size;
    std::uint8_t record_length;  // byte 161
    bool maximus3;
  } cases[] = {
      {240, 23, false},  // cut at the shared 240 bytes
      {459, 23, false},  // one byte short
      {460, 23, true},
      {460, 12, false},  // a 240-byte record's length, in a longer file
      {460, 0, false},
      {512, 23, true},  // bytes past the record are not the record's
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.size) + " bytes, byte 161 " +
                 std::to_string(c.record_length));
    Bytes file = maximus3_file(55);
    file.resize(c.size, 0xEE);
    file[m3::kRecordLengthAt] = c.record_length;
    EXPECT_EQ(holds_maximus3_record(file), c.maximus3);
    RunHarness h;
    add_maximus3_system(h, file);
    ASSERT_EQ(h.run({"-i"}), 0) << h.err.text();
    // A Maximus 3 record gives its level as it stands; the 240-byte record
    // the level of its class (55 was written as PRIVIL for doors).
    const Bytes& exit_info = h.files.files.at("EXITINFO.BBS");
    EXPECT_EQ(get_u16le(exit_info, ei::kSecurityLevelAt), c.maximus3 ? 55 : 50);
    EXPECT_NE(h.out.text().find(
                  stamped(c.maximus3 ? "Security Level : 55 - PRIVIL\n"
                                     : "Security Level : 50 - PRIVIL\n")),
              std::string::npos)
        << h.out.text();
  }
}

TEST(Maximus3, LevelReachesEveryDropFileAsItStands) {
  static const struct {
    std::uint16_t level;
    const char* text;
    const char* status;    // the -i security line
    const char* co_sysop;  // CHAIN.TXT lines 12 and 13
    const char* sysop;
  } cases[] = {
      {0, "0", "Security Level : 0 - TRANSIENT\n", "0", "0"},
      {10, "10", "Security Level : 10 - DEMOTED\n", "0", "0"},
      {30, "30", "Security Level : 30 - NORMAL\n", "0", "0"},
      {55, "55", "Security Level : 55 - PRIVIL\n", "0", "0"},
      {100, "100", "Security Level : 100 - SYSOP\n", "1", "1"},
      {65535, "65535", "Security Level : 65535 - HIDDEN\n", "1", "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    RunHarness h;
    add_maximus3_system(h, maximus3_file(c.level));
    ASSERT_EQ(h.run(with({"-i"}, kAllFiles)), 0) << h.err.text();
    EXPECT_NE(h.out.text().find(stamped(c.status)), std::string::npos)
        << h.out.text();
    const auto& files = h.files.files;
    EXPECT_EQ(get_u16le(files.at("EXITINFO.BBS"), ei::kSecurityLevelAt),
              c.level);
    EXPECT_EQ(lines_of(files.at("DORINFO1.DEF"))[10], c.text);
    EXPECT_EQ(lines_of(files.at("DOOR.SYS"))[14], c.text);
    EXPECT_EQ(lines_of(files.at("DOOR32.SYS"))[7], c.text);
    const std::vector<std::string> chain = lines_of(files.at("CHAIN.TXT"));
    EXPECT_EQ(chain[10], c.text);
    EXPECT_EQ(chain[11], c.co_sysop);
    EXPECT_EQ(chain[12], c.sysop);
    EXPECT_EQ(lines_of(files.at("CALLINFO.BBS"))[3], c.text);
  }
}

// The sample Maximus 3 caller: born 15 June 1970, so 29 on the harness's
// 5 March 2000; 12 files up, 34 down, 321 messages, data phone of its own.
TEST(Maximus3, FieldsOnlyItsRecordHasReachTheFilesThatCarryThem) {
  RunHarness h;
  add_maximus3_system(h, file_bytes(sample_maximus3_caller()));
  ASSERT_EQ(h.run(with({"-i"}, kAllFiles)), 0) << h.err.text();
  const auto& files = h.files.files;
  const std::vector<std::string> door = lines_of(files.at("DOOR.SYS"));
  EXPECT_EQ(door[11], "060-12 34 56");  // home phone
  EXPECT_EQ(door[12], "060-65 43 21");  // data phone
  EXPECT_EQ(door[27], "12");            // files uploaded
  EXPECT_EQ(door[28], "34");            // files downloaded
  EXPECT_EQ(door[31], "06/15/70");      // birth date
  EXPECT_EQ(door[51], "321");           // messages posted
  const std::vector<std::string> chain = lines_of(files.at("CHAIN.TXT"));
  EXPECT_EQ(chain[0], "42");  // user number
  EXPECT_EQ(chain[4], "29");  // age
  EXPECT_EQ(chain[5], "F");
  EXPECT_EQ(chain[26], "12");
  EXPECT_EQ(chain[28], "34");
  const std::vector<std::string> callinfo = lines_of(files.at("CALLINFO.BBS"));
  EXPECT_EQ(callinfo[24], "12");
  EXPECT_EQ(callinfo[25], "34");
  EXPECT_EQ(callinfo[29], "06/15/70");
}

TEST(Maximus3, VideoThreeIsRipAndFourIsPlainText) {
  static const struct {
    std::uint8_t video;
    const char* door_sys;  // line 20
    const char* door32;    // line 10
    const char* dorinfo;   // line 10
  } cases[] = {
      {0, "NG", "0", "0"},  {1, "GR", "1", "1"}, {2, "GR", "2", "2"},
      {3, "RIP", "3", "0"}, {4, "NG", "0", "0"}, {255, "NG", "0", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.video));
    Bytes file = file_bytes(sample_maximus3_caller());
    file[lu::kVideoModeAt] = c.video;
    RunHarness h;
    add_maximus3_system(h, file);
    ASSERT_EQ(h.run(with({"-i"}, kAllFiles)), 0) << h.err.text();
    EXPECT_EQ(lines_of(h.files.files.at("DOOR.SYS"))[19], c.door_sys);
    EXPECT_EQ(lines_of(h.files.files.at("DOOR32.SYS"))[9], c.door32);
    EXPECT_EQ(lines_of(h.files.files.at("DORINFO1.DEF"))[9], c.dorinfo);
  }
}

// Whether byte `i` of a Maximus 3 file belongs to a field that an -o run
// with EXITINFO.BBS alone may write.
bool in_level_or_exit_info_field(std::size_t i) {
  const auto in = [i](std::size_t at, std::size_t size) {
    return i >= at && i < at + size;
  };
  return in(lu::kPrivilegeAt, 2) || in(m3::kLevelAt, 2) ||
         in(lu::kMinutesOnLineAt, 2) || in(lu::kKilobytesUploadedAt, 4) ||
         in(lu::kKilobytesTodayAt, 4);
}

TEST(Maximus3, DoorsLevelGoesBackToTheLevelAndTheClass) {
  static const struct {
    const char* what;
    std::uint16_t door_level;
    std::uint16_t level_after;  // at 404
    Privilege class_after;      // at 140
    const char* status;
  } cases[] = {
      {"unchanged", 55, 55, privilege::kPrivil,
       "Security Level : 55 - PRIVIL\n"},
      {"raised", 70, 70, privilege::kExtra, "Security Level : 70 - EXTRA\n"},
      {"lowered", 45, 45, privilege::kWorthy, "Security Level : 45 - WORTHY\n"},
      {"below 10", 5, 5, privilege::kTwit, "Security Level : 5 - TRANSIENT\n"},
      // Refused: the line shows the level the record kept.
      {"into the sysop classes", 90, 55, privilege::kPrivil,
       "Security Level : 55 - PRIVIL\n"},
      {"far up", 65535, 55, privilege::kPrivil,
       "Security Level : 55 - PRIVIL\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Bytes 460 to 499 past the record stay as well.
    Bytes file = file_bytes(sample_maximus3_caller());
    for (std::size_t i = 0; i < 40; ++i) {
      file.push_back(static_cast<std::uint8_t>(i * 7 + 1));
    }
    RunHarness h;
    add_maximus3_system(h, file);
    ASSERT_EQ(h.run({"-q", "-dC:\\DOOR", "-i"}), 0) << h.err.text();
    Bytes& exit_info = h.files.files["C:\\DOOR\\EXITINFO.BBS"];
    put_u16le(exit_info, ei::kSecurityLevelAt, c.door_level);
    ASSERT_EQ(h.run({"-dC:\\DOOR", "-o"}), 0) << h.err.text();
    EXPECT_NE(h.out.text().find(stamped(c.status)), std::string::npos)
        << h.out.text();
    const Bytes& after = h.files.files.at("C:\\MAX\\LASTUSER.BBS");
    ASSERT_EQ(after.size(), file.size());
    EXPECT_EQ(get_u16le(after, m3::kLevelAt), c.level_after);
    EXPECT_EQ(get_s16le(after, lu::kPrivilegeAt), c.class_after);
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (!in_level_or_exit_info_field(i)) {
        ASSERT_EQ(after[i], file[i]) << i;
      }
    }
  }
}

// A door rewrites the level and the files up and down: each reaches the
// Maximus 3 fields, and the level its class.
TEST(Maximus3, DoorFilesChangeTheLevelAndTheFileCounts) {
  static const struct {
    const char* name;
    std::size_t lines;  // how many the file must have; 0: not checked
    std::size_t level, uploaded, downloaded;  // the lines, from 1
  } cases[] = {
      {"DOOR.SYS", 0, 15, 28, 29},
      {"SFDOORS.DAT", 32, 11, 12, 13},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string named = std::string("-f") + c.name;
    const std::string path = std::string("C:\\DOOR\\") + c.name;
    RunHarness h;
    add_maximus3_system(h, file_bytes(sample_maximus3_caller()));
    ASSERT_EQ(h.run({"-q", "-dC:\\DOOR", "-i", named}), 0);
    std::vector<std::string> lines = lines_of(h.files.files.at(path));
    if (c.lines != 0) {
      ASSERT_EQ(lines.size(), c.lines);
    }
    lines[c.level - 1] = "65";
    lines[c.uploaded - 1] = "13";
    lines[c.downloaded - 1] = "40";
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    h.files.files[path] = testing::bytes_of(text);
    ASSERT_EQ(h.run({"-q", "-dC:\\DOOR", "-o", named}), 0) << h.err.text();
    LastUserRecord expected = sample_maximus3_caller();
    set_m3_level(expected, 65);
    put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kFavored);
    set_m3_files_uploaded(expected, 13);
    set_m3_files_downloaded(expected, 40);
    EXPECT_EQ(h.files.files.at("C:\\MAX\\LASTUSER.BBS"), file_bytes(expected));
  }
}

// USERS.SYS's level is signed: a Maximus 3 level above 32,767 is written
// as 32,767 and, unchanged, leaves the level as it was.
TEST(Maximus3, UsersSysLevelGoesBackToTheLevel) {
  static const struct {
    std::uint16_t level;
    std::int16_t door_level;
    std::uint16_t expected;
  } cases[] = {
      {30, 45, 45}, {30, 30, 30}, {65535, 32767, 65535}, {65535, 40, 40}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    SCOPED_TRACE(c.door_level);
    RunHarness h;
    add_maximus3_system(h, maximus3_file(c.level));
    ASSERT_EQ(h.run({"-q", "-i", "-fPCBOARD.SYS"}), 0);
    Bytes& users = h.files.files["USERS.SYS"];
    users[39] = 1;
    put_s16le(users, 145, c.door_level);
    ASSERT_EQ(h.run({"-q", "-o", "-fPCBOARD.SYS"}), 0) << h.err.text();
    const Bytes& record = h.files.files.at("C:\\MAX\\LASTUSER.BBS");
    EXPECT_EQ(get_u16le(record, m3::kLevelAt), c.expected);
  }
}

TEST(Maximus3, RoundTripThroughEveryDropFileGivesTheRecordBack) {
  for (const int level : {0, 10, 30, 55, 100, 65535}) {
    SCOPED_TRACE(level);
    const Bytes file = maximus3_file(static_cast<std::uint16_t>(level));
    RunHarness h;
    add_maximus3_system(h, file);
    ASSERT_EQ(h.run(with({"-q", "-dC:\\DOOR", "-i"}, kAllFiles)), 0);
    ASSERT_EQ(h.run(with({"-q", "-dC:\\DOOR", "-o"}, kAllFiles)), 0)
        << h.err.text();
    EXPECT_EQ(h.files.files.at("C:\\MAX\\LASTUSER.BBS"), file);
  }
}

}  // namespace
}  // namespace varnex
