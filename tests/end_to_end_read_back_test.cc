// How -o carries a door's changes back, through the built program: once,
// into the right caller's record, and with status lines that say what was
// stored. Each run is the program as a batch file runs it, after a door
// that rewrote its files as door kits do.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dropfiles/exit_info.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
namespace lu = last_user;
namespace ei = exit_info;
using testing::ProcessResult;
using testing::record_text;
using testing::with_line;
using testing::without_stamps;

class ReadBackEndToEnd : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    lay_out_sample_system();
  }

  // EXITINFO.BBS with the 16-bit field at `at` holding `value`, as a door
  // leaves it.
  void put_exit_info(std::size_t at, std::uint16_t value) {
    std::string bytes = read("door/EXITINFO.BBS");
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
    write("door/EXITINFO.BBS", bytes);
  }
};

// Another caller, on another node or after the sample caller on this one.
LastUserRecord other_caller() {
  LastUserRecord record = sample_caller();
  set_sample_caller_name(record, "Erik Svensson");
  put_s16le(record.bytes, lu::kPrivilegeAt, privilege::kNormal);
  return record;
}

// The status lines of an -o run for the sample caller: the values the
// record holds after it.
struct Shown {
  const char* level = "60 - FAVORED";
  int minutes_on_line = 13;
  std::optional<int> minutes_left;  // only when the door changed them
  long long today = 350;
  long long uploaded = 2048;
  long long downloaded = 70000;
};

Shown level_shown(const char* level) {
  Shown shown;
  shown.level = level;
  return shown;
}
Shown minutes_left_shown(int minutes) {
  Shown shown;
  shown.minutes_left = minutes;
  return shown;
}
Shown downloaded_shown(long long kilobytes) {
  Shown shown;
  shown.downloaded = kilobytes;
  return shown;
}

std::string status_lines(const Shown& shown) {
  std::string out =
      "+ STAMP Updating File Data for Anna Maria Lindqvist\n"
      "+ STAMP Security Level : " +
      std::string(shown.level) + "\n" +
      "+ STAMP Time Online    : " + std::to_string(shown.minutes_on_line) +
      "\n";
  if (shown.minutes_left) {
    out += "+ STAMP Time Left      : " + std::to_string(*shown.minutes_left) +
           "\n";
  }
  out += "+ STAMP Downloads Today: " + std::to_string(shown.today) + "\n" +
         "+ STAMP Uploads        : " + std::to_string(shown.uploaded) + "\n" +
         "+ STAMP DownloadsK     : " + std::to_string(shown.downloaded) + "\n" +
         "+ STAMP Successfully updated LASTUSER.BBS\n\n";
  return out;
}

// A door that raised the level in DOOR.SYS, and -o run again and again: the
// first run carries the change and removes the drop files, so that the
// next finds nothing to carry and leaves the record as the first left it.
TEST_F(ReadBackEndToEnd, RepeatedRunsCarryTheChangeOnce) {
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
  write("door/DOOR.SYS", with_line(read("door/DOOR.SYS"), 15, "70"));
  const ProcessResult first = varnex({"-o", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(first.status, 0);
  EXPECT_EQ(first.err, "");
  Shown shown;
  shown.level = "70 - EXTRA";
  EXPECT_EQ(without_stamps(first.out), status_lines(shown));
  LastUserRecord expected = sample_caller();
  put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kExtra);
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));
  EXPECT_EQ(entries("door"), std::vector<std::string>{});
  for (int again = 0; again < 2; ++again) {
    SCOPED_TRACE(again);
    const ProcessResult repeated = varnex({"-o", "-ddoor", "-fDOOR.SYS"});
    EXPECT_EQ(repeated.status, 1);
    EXPECT_EQ(repeated.err,
              "Error opening door/EXITINFO.BBS\n  No such file or directory\n");
    EXPECT_EQ(repeated.out, "");
    EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));
  }
}

// Drop files that are not this caller's: the session refuses them, and
// without a session EXITINFO.BBS decides, by the name that -i wrote in it;
// nothing is written and nothing removed.
TEST_F(ReadBackEndToEnd, AnotherCallersDropFilesReachNoRecord) {
  static const struct {
    const char* what;
    std::vector<std::string> before_door;  // the -i run
    std::vector<std::string> after_door;   // the -o run
    bool session;                          // the -i run's session stays
    const char* record;                    // the file -o would write
    const char* err;
    const char* out;
  } cases[] = {
      {"-i for task 2, -o for task 3",
       {"-q", "-i", "-n2", "-ddoor", "-fDOOR.SYS"},
       {"-o", "-n3", "-ddoor", "-fDOOR.SYS"},
       true,
       "max/LASTUS03.BBS",
       "Error: door/VARNEX.SES holds the door session of task 2\n",
       ""},
      // The next caller on the node, whose -i never ran.
      {"-o without its -i",
       {"-q", "-i", "-ddoor", "-fDOOR.SYS"},
       {"-o", "-ddoor", "-fDOOR.SYS"},
       true,
       "max/LASTUSER.BBS",
       "Error: max/LASTUSER.BBS changed since the door session began\n",
       ""},
      {"-o without its -i, the session gone",
       {"-q", "-i", "-ddoor", "-fDOOR.SYS"},
       {"-o", "-ddoor", "-fDOOR.SYS"},
       false,
       "max/LASTUSER.BBS",
       "Error: door/EXITINFO.BBS belongs to Anna Maria Lindqvist, not to "
       "Erik Svensson\n",
       "+ STAMP Updating File Data for Anna Maria Lindqvist\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out_sample_system();
    write("max/LASTUS02.BBS", file_bytes(sample_caller()));
    write("max/LASTUS03.BBS", file_bytes(other_caller()));
    ASSERT_EQ(varnex(c.before_door).status, 0);
    if (!c.session) fs::remove(dir_ / "door/VARNEX.SES");
    // The door demoted its caller.
    write("door/DOOR.SYS", with_line(read("door/DOOR.SYS"), 15, "20"));
    put_exit_info(ei::kSecurityLevelAt, 20);
    write("max/LASTUSER.BBS", file_bytes(other_caller()));
    const std::vector<std::string> drop_files = entries("door");
    const ProcessResult result = varnex(c.after_door);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(without_stamps(result.out), c.out);
    EXPECT_EQ(read(c.record), record_text(other_caller()));
    EXPECT_EQ(entries("door"), drop_files);
  }
}

// This caller's EXITINFO.BBS beside the DOOR.SYS of the caller before: the
// door file is not read back, and says so; EXITINFO.BBS's changes are
// carried, and the stale file stays for the sysop to look at.
TEST_F(ReadBackEndToEnd, AStaleDoorFileIsLeftOutAndKept) {
  write("max/LASTUS03.BBS", file_bytes(other_caller()));
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
  const std::string stale = with_line(read("door/DOOR.SYS"), 15, "20");
  // Task 0's session ends before task 3's begins in the same directory.
  ASSERT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 0);
  ASSERT_EQ(varnex({"-q", "-i", "-n3", "-ddoor", "-fDOOR.SYS"}).status, 0);
  write("door/DOOR.SYS", stale);
  put_exit_info(ei::kMinutesOnLineAt, 30);
  const ProcessResult result =
      varnex({"-q", "-o", "-n3", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "Warning: door/DOOR.SYS was not read back\n"
            "  lines out of place\n");
  LastUserRecord expected = other_caller();
  put_s16le(expected.bytes, lu::kMinutesOnLineAt, 30);
  EXPECT_EQ(read("max/LASTUS03.BBS"), record_text(expected));
  // The session stays, naming the file that stays.
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DOOR.SYS", "VARNEX.SES"}));
  EXPECT_EQ(read("door/DOOR.SYS"), stale);
}

// DOOR.SYS as door kits rewrite it: the time they counted down is no
// change, line 42 is; 16-bit doors give back the low half of a counter.
TEST_F(ReadBackEndToEnd, DoorSysTimeAndCounters) {
  static const struct {
    const char* what;
    std::vector<std::pair<std::size_t, const char*>> lines;
    std::int16_t minutes_left;  // the field at 110 after the run
    Privilege privilege;
    std::uint32_t downloaded;
    Shown shown;
  } cases[] = {
      // After 125 s in a door that changed nothing.
      {"the 125-second door",
       {{18, "2700"}, {19, "45"}},
       47,
       privilege::kFavored,
       70000,
       {}},
      {"negative time left, and a new level",
       {{18, "4294967056"}, {19, "-4"}, {15, "50"}},
       47,
       privilege::kPrivil,
       70000,
       level_shown("50 - PRIVIL")},
      {"ten minutes given",
       {{19, "45"}, {42, "10"}},
       57,
       privilege::kFavored,
       70000,
       minutes_left_shown(57)},
      {"an hour taken",
       {{42, "-60"}},
       -13,
       privilege::kFavored,
       70000,
       minutes_left_shown(-13)},
      {"most time given",
       {{42, "32767"}},
       32767,
       privilege::kFavored,
       70000,
       minutes_left_shown(32767)},
      // 70,000 K in 16 bits is 4,464.
      {"a 16-bit door that left the downloads",
       {{49, "4464"}},
       47,
       privilege::kFavored,
       70000,
       {}},
      {"a 16-bit door that added 100 K",
       {{49, "4564"}},
       47,
       privilege::kFavored,
       70100,
       downloaded_shown(70100)},
      {"a door that counted 90,000 K",
       {{49, "90000"}},
       47,
       privilege::kFavored,
       90000,
       downloaded_shown(90000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out_sample_system();
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
    std::string door_sys = read("door/DOOR.SYS");
    for (const auto& [line, value] : c.lines) {
      door_sys = with_line(door_sys, line, value);
    }
    write("door/DOOR.SYS", door_sys);
    const ProcessResult result = varnex({"-o", "-ddoor", "-fDOOR.SYS"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(without_stamps(result.out), status_lines(c.shown));
    LastUserRecord expected = sample_caller();
    put_s16le(expected.bytes, lu::kMinutesLeftAt, c.minutes_left);
    put_s16le(expected.bytes, lu::kPrivilegeAt, c.privilege);
    put_u32le(expected.bytes, lu::kKilobytesDownloadedAt, c.downloaded);
    EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));
  }
}

// EXITINFO.BBS's kilobytes today is signed: the door's change is the
// 16-bit difference from what -i wrote. Its kilobytes downloaded are
// carried as the uploads are.
TEST_F(ReadBackEndToEnd, ExitInfoKilobytes) {
  static const struct {
    const char* what;
    std::int32_t today_before;
    std::uint16_t today_from_door;  // the 16-bit pattern the door wrote
    std::int32_t today_after;
    std::uint32_t downloaded_before;
    std::uint16_t downloaded_from_door;
    std::uint32_t downloaded_after;
  } cases[] = {
      {"400 K given back", 350, static_cast<std::uint16_t>(-50), -50, 70000,
       4464, 70000},
      // 40,000 is written as -25,536.
      {"100 K more of 40,000", 40000, static_cast<std::uint16_t>(-25436), 40100,
       70000, 4464, 70000},
      // 70,000 is written as 4,464.
      {"100 K more of 70,000", 70000, 4564, 70100, 70000, 4564, 70100},
      {"downloads lowered", 350, 350, 350, 70000, 4000, 69536},
      // 4,294,967,195 is written as 65,435; 100 more is the field's top.
      {"downloads raised to exactly 4,294,967,295", 350, 350, 350, 4294967195u,
       65535, 4294967295u},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out_sample_system();
    LastUserRecord caller = sample_caller();
    put_s32le(caller.bytes, lu::kKilobytesTodayAt, c.today_before);
    put_u32le(caller.bytes, lu::kKilobytesDownloadedAt, c.downloaded_before);
    write("max/LASTUSER.BBS", file_bytes(caller));
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
    put_exit_info(ei::kKilobytesTodayAt, c.today_from_door);
    put_exit_info(ei::kKilobytesDownloadedAt, c.downloaded_from_door);
    const ProcessResult result = varnex({"-o", "-ddoor"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    Shown shown;
    shown.today = c.today_after;
    shown.downloaded = c.downloaded_after;
    EXPECT_EQ(without_stamps(result.out), status_lines(shown));
    put_s32le(caller.bytes, lu::kKilobytesTodayAt, c.today_after);
    put_u32le(caller.bytes, lu::kKilobytesDownloadedAt, c.downloaded_after);
    EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(caller));
  }
}

// `text` without its line `line` (1-based, ending in CR LF).
std::string drop_line(const std::string& text, std::size_t line) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + text.substr(text.find("\r\n", start) + 2);
}

// Files that cannot be read back beside a changed EXITINFO.BBS: each is
// named with its reason and kept; EXITINFO.BBS's changes are carried; the
// status is 1.
TEST_F(ReadBackEndToEnd, DoorFilesNotReadBackBesideAChangedExitInfo) {
  static const struct {
    const char* what;
    const char* file;
    std::string (*door_file)(const std::string& written);
    const char* err;
  } cases[] = {
      // The sysop's name (Erik Johan Sandberg) over two lines that do not
      // join into it, a letter lost: no kit's split, and every later line
      // one down. K uploaded would be read from the seconds on line (780),
      // K downloaded from the files uploaded (0).
      {"CHAIN.TXT with its lines moved", "CHAIN.TXT",
       [](const std::string& w) {
         return with_line(w, 23, "Erik Johan San\r\nberg");
       },
       "Warning: door/CHAIN.TXT was not read back\n  lines out of place\n"},
      // A door that inserted an empty line after the sysop's name and
      // dropped the last line: every line after the names moved, and
      // kilobytes and time credits would come from their neighbours'.
      {"DOOR.SYS with an empty line after the sysop's name", "DOOR.SYS",
       [](const std::string& w) {
         const std::string moved = with_line(w, 35, "Erik Johan Sandberg\r\n");
         return moved.substr(0, moved.rfind("\r\n", moved.size() - 3) + 2);
       },
       "Warning: door/DOOR.SYS was not read back\n  lines out of place\n"},
      // The log-on time dropped and a line added at the end: K uploaded
      // would be read from the files uploaded (0).
      {"CHAIN.TXT with a line dropped after the names", "CHAIN.TXT",
       [](const std::string& w) { return drop_line(w, 24) + "\r\n"; },
       "Warning: door/CHAIN.TXT was not read back\n  lines out of place\n"},
      {"SFDOORS.DAT with a line dropped after the path", "SFDOORS.DAT",
       [](const std::string& w) { return drop_line(w, 20) + "0\r\n"; },
       "Warning: door/SFDOORS.DAT was not read back\n"
       "  lines out of place\n"},
      {"DOOR.SYS with letters for the level", "DOOR.SYS",
       [](const std::string& w) { return with_line(w, 15, "abc"); },
       "Warning: door/DOOR.SYS was not read back\n"
       "  not a complete door file\n"},
      {"DOOR.SYS cut short", "DOOR.SYS",
       [](const std::string& w) { return w.substr(0, w.size() / 4); },
       "Warning: door/DOOR.SYS was not read back\n"
       "  not a complete door file\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out_sample_system();
    const std::string named = std::string("-f") + c.file;
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor", named}).status, 0);
    const std::string path = std::string("door/") + c.file;
    const std::string left = c.door_file(read(path));
    write(path, left);
    put_exit_info(ei::kSecurityLevelAt, 80);
    put_exit_info(ei::kMinutesOnLineAt, 30);
    const ProcessResult result = varnex({"-o", "-ddoor", named});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    Shown shown;
    shown.level = "80 - CLERK";
    shown.minutes_on_line = 30;
    EXPECT_EQ(without_stamps(result.out), status_lines(shown));
    LastUserRecord expected = sample_caller();
    put_s16le(expected.bytes, lu::kPrivilegeAt, privilege::kClerk);
    put_s16le(expected.bytes, lu::kMinutesOnLineAt, 30);
    EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));
    // The file left out stays, and the session that names it.
    EXPECT_EQ(entries("door"),
              (std::vector<std::string>{c.file, "VARNEX.SES"}));
    EXPECT_EQ(read(path), left);
  }
}

// -o removes the drop files the run names, through the sysop's links, and
// nothing else; -k keeps them all, and the session, carried back, refuses
// a second -o.
TEST_F(ReadBackEndToEnd, RemovesTheRunsDropFilesOnlyAndKeepsThemWithK) {
  fs::create_directories(dir_ / "shared");
  // The sysop's links: a lower-case name for a door kit, and DOOR.SYS kept
  // in another directory.
  ASSERT_EQ(::symlink("EXITINFO.BBS", (dir_ / "door/exitinfo.bbs").c_str()), 0);
  ASSERT_EQ(::symlink("../shared/DOOR.SYS", (dir_ / "door/DOOR.SYS").c_str()),
            0);
  write("door/NOTES.TXT", "the sysop's\r\n");
  write("door/DOOR32.SYS", "not named by this run\r\n");
  const std::vector<std::string> args = {"-q", "-ddoor", "-fDOOR.SYS",
                                         "-fCHAIN.TXT"};
  std::vector<std::string> to_exit_info = args;
  to_exit_info.push_back("-i");
  ASSERT_EQ(varnex(to_exit_info).status, 0);
  ASSERT_TRUE(fs::is_regular_file(dir_ / "shared/DOOR.SYS"));
  const std::vector<std::string> all = {
      "CHAIN.TXT",    "DOOR.SYS",  "DOOR32.SYS", "DORINFO1.DEF",
      "EXITINFO.BBS", "NOTES.TXT", "VARNEX.SES", "exitinfo.bbs"};
  EXPECT_EQ(entries("door"), all);

  std::vector<std::string> kept = args;
  kept.insert(kept.end(), {"-o", "-k"});
  EXPECT_EQ(varnex(kept).status, 0);
  EXPECT_EQ(entries("door"), all);
  EXPECT_TRUE(fs::is_regular_file(dir_ / "shared/DOOR.SYS"));

  std::vector<std::string> removed = args;
  removed.push_back("-o");
  const std::string record = read("max/LASTUSER.BBS");
  const ProcessResult again = varnex(removed);
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err,
            "Error: door/VARNEX.SES has already been carried back\n");
  EXPECT_EQ(entries("door"), all);
  EXPECT_EQ(read("max/LASTUSER.BBS"), record);

  // The next session: -i replaces the one carried back, -o ends it.
  ASSERT_EQ(varnex(to_exit_info).status, 0);
  const ProcessResult result = varnex(removed);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DOOR.SYS", "DOOR32.SYS", "NOTES.TXT",
                                      "exitinfo.bbs"}));
  EXPECT_TRUE(fs::is_symlink(dir_ / "door/DOOR.SYS"));
  EXPECT_TRUE(fs::is_symlink(dir_ / "door/exitinfo.bbs"));
  EXPECT_FALSE(fs::exists(dir_ / "shared/DOOR.SYS"));
  EXPECT_EQ(read("door/NOTES.TXT"), "the sysop's\r\n");
}

// An -o run by an account that may read the drop directory but not write
// it cannot mark the session before the record is written, so it writes
// nothing, however often it is run; once the directory may be written, one
// -o carries the door's change, once.
TEST_F(ReadBackEndToEnd, AnOThatMayNotWriteTheDropDirectoryWritesNothing) {
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
  put_exit_info(ei::kMinutesOnLineAt, 30);
  // The program runs as an ordinary user, who may read and write the files
  // but not make or remove names in the drop directory.
  constexpr fs::perms kEveryone =
      fs::perms::others_read | fs::perms::others_write | fs::perms::group_read |
      fs::perms::group_write;
  for (const char* file : {"door/EXITINFO.BBS", "door/DORINFO1.DEF",
                           "door/VARNEX.SES", "max/LASTUSER.BBS"}) {
    fs::permissions(dir_ / file, kEveryone, fs::perm_options::add);
  }
  fs::permissions(dir_ / "max", fs::perms::others_all | fs::perms::group_all,
                  fs::perm_options::add);
  fs::permissions(
      dir_ / "door",
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  const std::string record = read("max/LASTUSER.BBS");
  const std::string session = read("door/VARNEX.SES");
  testing::ProcessOptions unprivileged;
  unprivileged.as_unprivileged_user = true;
  for (int run = 1; run <= 3; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    const ProcessResult result = varnex({"-q", "-o", "-ddoor"}, unprivileged);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "Error: Unable to create door/VARNEX.SES!\n  Permission denied\n"
              "  nothing was carried back: run -o again once this is "
              "mended\n");
    EXPECT_EQ(read("max/LASTUSER.BBS"), record);
    EXPECT_EQ(read("door/VARNEX.SES"), session);
  }
  fs::permissions(dir_ / "door", fs::perms::owner_write, fs::perm_options::add);
  const ProcessResult mended = varnex({"-q", "-o", "-ddoor"});
  EXPECT_EQ(mended.status, 0) << mended.err;
  LastUserRecord expected = sample_caller();
  put_s16le(expected.bytes, lu::kMinutesOnLineAt, 30);
  EXPECT_EQ(read("max/LASTUSER.BBS"), record_text(expected));
  EXPECT_EQ(entries("door"), std::vector<std::string>{});
}

}  // namespace
}  // namespace varnex
