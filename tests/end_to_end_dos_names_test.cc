// Runs of the built program on a system copied from DOS to Linux: names in
// whatever case the copy left them, and the lower-case links a native door
// kit looks for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "maximus/privilege.h"
#include "sample_system.h"
#include "support/process.h"
#include "support/program_test.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;

class DosNames : public testing::ProgramTest {};

std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

std::string caller_bytes() {
  const LastUserRecord caller = sample_caller();
  return std::string(caller.bytes.begin(), caller.bytes.end());
}

// MAX.PRM spells the system path MAX\ and the door directory is given as
// DOOR; the copy from DOS left max.prm, Max/lastuser.bbs and Door.
TEST_F(DosNames, NamesInAnotherCaseAreTheSameFiles) {
  write("max.prm", text_of(make_prm_image(sample_prm_fields("MAX\\"))));
  fs::create_directories(dir_ / "Max");
  fs::create_directories(dir_ / "Door");
  write("Max/lastuser.bbs", caller_bytes());

  const ProcessResult to_exit_info = varnex({"-q", "-i", "-dDOOR"});
  EXPECT_EQ(to_exit_info.status, 0);
  EXPECT_EQ(to_exit_info.err, "");
  // New files get the names as the program spells them.
  EXPECT_EQ(
      entries("Door"),
      (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS", "VARNEX.SES"}));
  const ExitInfoRecord expected = testing::expected_sample_exit_info();
  std::string exit_info = read("Door/EXITINFO.BBS");
  EXPECT_EQ(exit_info,
            std::string(expected.bytes.begin(), expected.bytes.end()));
  EXPECT_EQ(read("Door/DORINFO1.DEF"), testing::expected_sample_door_info());

  // The door raises the caller to level 80 (CLERK).
  exit_info[exit_info::kSecurityLevelAt] = 80;
  write("Door/EXITINFO.BBS", exit_info);
  const ProcessResult to_last_user = varnex({"-o", "-dDOOR"});
  EXPECT_EQ(to_last_user.status, 0);
  EXPECT_EQ(to_last_user.err, "");
  // Messages show the name as the program built it.
  EXPECT_NE(to_last_user.out.find("Successfully updated LASTUSER.BBS"),
            std::string::npos)
      << to_last_user.out;
  LastUserRecord updated = sample_caller();
  put_s16le(updated.bytes, last_user::kPrivilegeAt, 7);
  // The record is rewritten under the name it had, not beside it.
  EXPECT_EQ(entries("Max"), std::vector<std::string>{"lastuser.bbs"});
  EXPECT_EQ(read("Max/lastuser.bbs"),
            std::string(updated.bytes.begin(), updated.bytes.end()));
}

// Maximus 3 on Linux names its files in lower case: max.prm, lastuser.bbs
// (and lastus0a.bbs for task 10); -o writes the record back under the name
// that is there.
TEST_F(DosNames, Maximus3LowerCaseNamesAreFoundAndKept) {
  fs::create_directories(dir_ / "max");
  fs::create_directories(dir_ / "door");
  write("max.prm",
        text_of(make_prm_image(sample_maximus3_prm_fields("max\\"))));
  const std::vector<std::uint8_t> caller = file_bytes(sample_maximus3_caller());
  write("max/lastus0a.bbs", text_of(caller));

  const ProcessResult to_exit_info =
      varnex({"-i", "-n10", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(to_exit_info.status, 0) << to_exit_info.err;
  EXPECT_NE(to_exit_info.out.find("Security Level : 55 - PRIVIL\n"),
            std::string::npos)
      << to_exit_info.out;
  std::string exit_info = read("door/EXITINFO.BBS");
  ASSERT_EQ(exit_info.size(), 1493u);
  EXPECT_EQ(static_cast<unsigned char>(exit_info[exit_info::kSecurityLevelAt]),
            55);

  // The door raises the caller to level 70.
  exit_info[exit_info::kSecurityLevelAt] = 70;
  write("door/EXITINFO.BBS", exit_info);
  const ProcessResult to_last_user =
      varnex({"-o", "-n10", "-ddoor", "-fDOOR.SYS"});
  EXPECT_EQ(to_last_user.status, 0) << to_last_user.err;
  EXPECT_NE(to_last_user.out.find("Security Level : 70 - EXTRA\n"),
            std::string::npos)
      << to_last_user.out;
  EXPECT_NE(to_last_user.out.find("Successfully updated LASTUS0A.BBS"),
            std::string::npos);
  EXPECT_EQ(entries("max"), std::vector<std::string>{"lastus0a.bbs"});
  LastUserRecord expected = sample_maximus3_caller();
  set_m3_level(expected, 70);
  put_s16le(expected.bytes, last_user::kPrivilegeAt, privilege::kExtra);
  EXPECT_EQ(read("max/lastus0a.bbs"), text_of(file_bytes(expected)));
}

// A sysop links the lower-case names a native door kit opens to the files
// varnex writes, once, before the first run.
TEST_F(DosNames, LowerCaseLinksStayValidAcrossRuns) {
  write("MAX.PRM", text_of(make_prm_image(sample_prm_fields(""))));
  write("LASTUSER.BBS", caller_bytes());
  fs::create_directories(dir_ / "door");
  fs::create_symlink("EXITINFO.BBS", dir_ / "door/exitinfo.bbs");
  fs::create_symlink("DORINFO1.DEF", dir_ / "door/dorinfo1.def");

  const ExitInfoRecord expected = testing::expected_sample_exit_info();
  for (int run = 1; run <= 2; ++run) {
    SCOPED_TRACE(run);
    const ProcessResult result = varnex({"-q", "-i", "-ddoor"});
    EXPECT_EQ(result.status, 0);
    // No -o ended the first session: the second run replaces it.
    EXPECT_EQ(testing::with_stamps_named(result.err),
              run == 1 ? ""
                       : "Warning: door/VARNEX.SES held a door session from "
                         "STAMP that was never carried back\n");
    EXPECT_EQ(entries("door"), (std::vector<std::string>{
                                   "DORINFO1.DEF", "EXITINFO.BBS", "VARNEX.SES",
                                   "dorinfo1.def", "exitinfo.bbs"}));
    for (const char* link : {"door/exitinfo.bbs", "door/dorinfo1.def"}) {
      EXPECT_TRUE(fs::is_symlink(dir_ / link)) << link;
    }
    EXPECT_EQ(fs::read_symlink(dir_ / "door/exitinfo.bbs"), "EXITINFO.BBS");
    EXPECT_EQ(read("door/exitinfo.bbs"),
              std::string(expected.bytes.begin(), expected.bytes.end()));
    EXPECT_EQ(read("door/dorinfo1.def"), testing::expected_sample_door_info());
  }

  // The door writes its changes through the lower-case name.
  std::string exit_info = read("door/exitinfo.bbs");
  exit_info[exit_info::kSecurityLevelAt] = 80;
  write("door/exitinfo.bbs", exit_info);
  EXPECT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 0);
  LastUserRecord updated = sample_caller();
  put_s16le(updated.bytes, last_user::kPrivilegeAt, 7);
  EXPECT_EQ(read("LASTUSER.BBS"),
            std::string(updated.bytes.begin(), updated.bytes.end()));
}

}  // namespace
}  // namespace varnex
