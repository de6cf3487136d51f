// Runs of the built program, as root, against what a BBS account, a door
// account or an unrelated account arrange to reach root through it: a
// record made a set-user-ID program, a link whose target climbs out with
// "..", names that differ only in case planted in shared directories, and
// a second name given to root's own symbolic link. None of them may get a
// program of root's, a write or a removal outside what the account could
// do itself, or the run's read of its own file.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "sample_system.h"
#include "support/accounts_test.h"
#include "support/process.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;

// Bits that make a file a program, or a program that runs as another.
constexpr mode_t kProgramBits = 07111;

// Offsets in the records (little-endian), from their formats.
constexpr std::size_t kRecordPrivilege = 140;      // last-user, s16
constexpr std::size_t kRecordMinutesOnLine = 162;  // last-user, s16
constexpr std::size_t kExitLevel = 373;            // EXITINFO.BBS, u16
constexpr std::size_t kExitMinutesOnLine = 387;    // EXITINFO.BBS, s16

std::string with_u16(std::string bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xff);
  bytes[at + 1] = static_cast<char>(value >> 8);
  return bytes;
}

class EndToEndPlanted : public testing::AccountsTest {
 public:
  // The sample record, then bytes that no record holds: the rest of a
  // program that the record's account made of it.
  std::string record_program() {
    return read("max/LASTUSER.BBS") + std::string(4096, '\x90');
  }
  // Whether the system would let `account` start `name` as a program.
  bool runs_as_program(const std::string& name, const testing::Account& a) {
    ProcessOptions options;
    options.account = a.name;
    options.directory = dir_.string();
    return testing::run_process({"/usr/bin/test", "-x", (dir_ / name).string()},
                                options)
               .status == 0;
  }
  ProcessResult varnex_as(const testing::Account& a,
                          std::vector<std::string> args) {
    ProcessOptions options;
    options.account = a.name;
    return varnex(std::move(args), options);
  }
  std::string record_field(std::size_t at) {
    return read("max/LASTUSER.BBS").substr(at, 2);
  }
};

TEST_F(EndToEndPlanted, NoRunGivesAnAccountRootsProgramFilesOrReads) {
  static const struct {
    const char* why;
    void (*arrange)(EndToEndPlanted& t);
    std::vector<std::string> args;
    int status;
    const char* err;
    void (*check)(EndToEndPlanted& t);
  } cases[] = {
      {"a record its account made a set-user-ID program, in root's "
       "group-writable system directory",
       [](EndToEndPlanted& t) {
         t.own("max", {"", 0, t.bbs_.gid});
         t.mode("max", 02775);
         t.write("max/LASTUSER.BBS", t.record_program());
         t.own("max/LASTUSER.BBS", t.bbs_);
         t.mode("max/LASTUSER.BBS", 04755);
         ASSERT_EQ(t.varnex({"-q", "-i", "-ddoor"}).status, 0);
       },
       {"-q", "-o", "-ddoor"},
       0,
       "",
       [](EndToEndPlanted& t) {
         const struct stat info = t.status("max/LASTUSER.BBS");
         EXPECT_EQ(info.st_mode & 07777, 0644u);
         EXPECT_EQ(info.st_size, 240 + 4096);  // the bytes past it kept
         EXPECT_FALSE(t.runs_as_program("max/LASTUSER.BBS", t.bbs_));
       }},
      {"the BBS's link to its own set-user-ID record in a sticky directory "
       "of root's",
       [](EndToEndPlanted& t) {
         fs::create_directories(t.path("records"));
         t.mode("records", 01777);
         t.write("records/LASTUSER.BBS", t.record_program());
         t.own("records/LASTUSER.BBS", t.bbs_);
         t.mode("records/LASTUSER.BBS", 04755);
         t.own("max", t.bbs_);
         fs::remove(t.path("max/LASTUSER.BBS"));
         t.link("max/LASTUSER.BBS", "../records/LASTUSER.BBS", t.bbs_);
         ASSERT_EQ(t.varnex({"-q", "-i", "-ddoor"}).status, 0);
       },
       {"-q", "-o", "-ddoor"},
       0,
       "",
       [](EndToEndPlanted& t) {
         EXPECT_TRUE(fs::is_symlink(t.path("max/LASTUSER.BBS")));
         EXPECT_EQ(t.status("records/LASTUSER.BBS").st_mode & kProgramBits, 0u);
         EXPECT_FALSE(t.runs_as_program("records/LASTUSER.BBS", t.bbs_));
       }},
      {"drop files that were programs are replaced by plain files",
       [](EndToEndPlanted& t) {
         for (const char* name : {"EXITINFO.BBS", "DORINFO1.DEF", "DOOR.SYS"}) {
           t.write(std::string("door/") + name, "old");
         }
         t.mode("door/EXITINFO.BBS", 06770);
         t.mode("door/DORINFO1.DEF", 04755);
         t.mode("door/DOOR.SYS", 03777);
       },
       {"-q", "-i", "-ddoor", "-fDOOR.SYS"},
       0,
       "",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.status("door/EXITINFO.BBS").st_mode & 07777, 0660u);
         EXPECT_EQ(t.status("door/DOOR.SYS").st_mode & 07777, 0660u);
         EXPECT_EQ(t.status("door/DORINFO1.DEF").st_mode & kProgramBits, 0u);
       }},
      {"a door account's link to a directory of its own and \"..\", for -i",
       [](EndToEndPlanted& t) {
         fs::create_directories(t.path("P/Y"));
         fs::create_directories(t.path("doors/trivia"));
         t.own("P/Y", t.door_);
         t.own("doors/trivia", t.door_);
         t.write("P/DORINFO1.DEF", "root's");
         t.mode("P/DORINFO1.DEF", 0600);
         t.link("doors/trivia/node3", "../../P/Y/..", t.door_);
       },
       {"-i", "-ddoors/trivia/node3"},
       1,
       "Error opening doors/trivia/node3/VARNEX.SES\n  link not trusted\n",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.read("P/DORINFO1.DEF"), "root's");
         EXPECT_EQ(t.entries("P"),
                   (std::vector<std::string>{"DORINFO1.DEF", "Y"}));
       }},
      {"the same link, for -o: nothing removed from root's directory",
       [](EndToEndPlanted& t) {
         fs::create_directories(t.path("P/Y"));
         fs::create_directories(t.path("doors/trivia"));
         ASSERT_EQ(t.varnex({"-q", "-i", "-dP"}).status, 0);
         t.own("P/Y", t.door_);
         t.own("doors/trivia", t.door_);
         t.link("doors/trivia/node3", "../../P/Y/..", t.door_);
       },
       {"-o", "-ddoors/trivia/node3"},
       1,
       "Error opening doors/trivia/node3/VARNEX.SES\n  link not trusted\n",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.entries("P"),
                   (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS",
                                             "VARNEX.SES", "Y"}));
       }},
      {"case-variants planted before -i and after it in a sticky "
       "world-writable drop directory",
       [](EndToEndPlanted& t) {
         t.mode("door", 01777);
         t.write("door/exitinfo.bbs", "");
         t.own("door/exitinfo.bbs", t.other_);
         ASSERT_EQ(t.varnex({"-q", "-i", "-ddoor"}).status, 0);
         // -i wrote the exact name beside the planted file.
         EXPECT_EQ(t.read("door/exitinfo.bbs"), "");
         EXPECT_EQ(t.status("door/EXITINFO.BBS").st_uid, 0u);
         // Root's file with the level of a clerk and 999 minutes.
         t.write("door/Exitinfo.bbs",
                 with_u16(with_u16(t.read("door/EXITINFO.BBS"), kExitLevel, 85),
                          kExitMinutesOnLine, 999));
         t.own("door/Exitinfo.bbs", t.other_);
       },
       // The second is no file of -i's, nor a door's rewrite that counts:
       // told, and left, with the session that names it.
       {"-q", "-o", "-ddoor"},
       1,
       "Warning: door/Exitinfo.bbs was not read back\n"
       "  written by another account\n",
       [](EndToEndPlanted& t) {
         const std::string record = testing::record_text(sample_caller());
         EXPECT_EQ(t.record_field(kRecordPrivilege),
                   record.substr(kRecordPrivilege, 2));
         EXPECT_EQ(t.record_field(kRecordMinutesOnLine),
                   record.substr(kRecordMinutesOnLine, 2));
         EXPECT_EQ(t.entries("door"),
                   (std::vector<std::string>{"Exitinfo.bbs", "VARNEX.SES",
                                             "exitinfo.bbs"}));
       }},
      {"-d in another case: root's node3 beside another account's Node3 in a "
       "sticky directory",
       [](EndToEndPlanted& t) {
         fs::create_directories(t.path("doors/node3"));
         fs::create_directories(t.path("doors/Node3"));
         t.mode("doors", 01777);
         t.write("doors/Node3/EXITINFO.BBS", "planted");
         t.own("doors/Node3/EXITINFO.BBS", t.other_);
         t.own("doors/Node3", t.other_);
       },
       {"-q", "-i", "-dDOORS/NODE3"},
       0,
       "",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.entries("doors/node3"),
                   (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS",
                                             "VARNEX.SES"}));
         EXPECT_EQ(t.entries("doors/Node3"),
                   std::vector<std::string>{"EXITINFO.BBS"});
         EXPECT_EQ(t.read("doors/Node3/EXITINFO.BBS"), "planted");
         EXPECT_EQ(t.status("doors/Node3/EXITINFO.BBS").st_uid, t.other_.uid);
       }},
      {"only another account's directory of that name, in a sticky directory",
       [](EndToEndPlanted& t) {
         fs::create_directories(t.path("doors/Node3"));
         t.mode("doors", 01777);
         t.own("doors/Node3", t.other_);
       },
       {"-i", "-dDOORS/NODE3"},
       1,
       "Error opening DOORS/NODE3/VARNEX.SES\n"
       "  directory of another account\n",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.entries("doors/Node3"), std::vector<std::string>{});
       }},
      {"another account's directory of the exact name, made before the BBS's "
       "in a world-writable directory",
       [](EndToEndPlanted& t) {
         fs::create_directories(t.path("tmp/bbs-drop"));
         t.mode("tmp", 01777);
         t.own("tmp/bbs-drop", t.other_);
       },
       {"-i", "-dtmp/bbs-drop"},
       1,
       "Error opening tmp/bbs-drop/VARNEX.SES\n"
       "  directory of another account\n",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.entries("tmp/bbs-drop"), std::vector<std::string>{});
       }},
      {"two case-variants of the record that count, and no exact name",
       [](EndToEndPlanted& t) {
         fs::rename(t.path("max/LASTUSER.BBS"), t.path("max/lastuser.bbs"));
         fs::copy_file(t.path("max/lastuser.bbs"), t.path("max/LastUser.bbs"));
       },
       {"-i", "-ddoor"},
       1,
       "Error opening max/LASTUSER.BBS\n  more than one file of that name\n",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.entries("door"), std::vector<std::string>{});
       }},
      {"another account's link, a case-variant in root's drop directory, to a "
       "file of root's",
       [](EndToEndPlanted& t) {
         t.root_file("secret", "root's");
         t.link("door/exitinfo.bbs", "../root/secret", t.other_);
       },
       {"-q", "-i", "-ddoor"},
       0,
       "",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.read("root/secret"), "root's");
         EXPECT_TRUE(fs::is_symlink(t.path("door/exitinfo.bbs")));
         EXPECT_TRUE(fs::is_regular_file(
             fs::symlink_status(t.path("door/EXITINFO.BBS"))));
       }},
      {"a hard link to a symbolic link of root's, into a file of root's",
       [](EndToEndPlanted& t) {
         t.root_file("canary", "root's");
         fs::create_directories(t.path("links"));
         fs::create_symlink("../root/canary", t.path("links/canary"));
         t.mode("door", 01777);
         // As any account could where fs.protected_hardlinks is 0.
         fs::create_hard_link(t.path("links/canary"),
                              t.path("door/DORINFO1.DEF"));
       },
       {"-i", "-ddoor"},
       255,
       "Error: Unable to create door/DORINFO1.DEF!\n  link not trusted\n",
       [](EndToEndPlanted& t) {
         EXPECT_EQ(t.read("root/canary"), "root's");
         EXPECT_EQ(t.status("root/canary").st_mode & 07777, 0600u);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out_sample_system();
    c.arrange(*this);
    if (HasFatalFailure()) return;
    const ProcessResult result = varnex(c.args);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    c.check(*this);
  }
}

// A drop directory that an access list lets another account write, its
// bits for others clear: that account's case-variant is left alone.
TEST_F(EndToEndPlanted, AnAccessListThatLetsAnotherAccountWriteCounts) {
  lay_out_sample_system();
  mode("door", 0775);
  // Linux's system.posix_acl_access: version 2, then tag / permissions /
  // id entries: the owner rwx, the other account rwx, the group r-x, the
  // mask rwx, others r-x.
  const std::uint32_t entries[][3] = {{0x01, 7, 0},
                                      {0x02, 7, other_.uid},
                                      {0x04, 5, 0},
                                      {0x10, 7, 0},
                                      {0x20, 5, 0}};
  std::string list = {2, 0, 0, 0};
  for (const auto& e : entries) {
    for (int i = 0; i < 2; ++i)
      list.push_back(static_cast<char>(e[0] >> (8 * i)));
    for (int i = 0; i < 2; ++i)
      list.push_back(static_cast<char>(e[1] >> (8 * i)));
    for (int i = 0; i < 4; ++i)
      list.push_back(static_cast<char>(e[2] >> (8 * i)));
  }
  if (::setxattr(path("door").c_str(), "system.posix_acl_access", list.data(),
                 list.size(), 0) != 0) {
    GTEST_SKIP() << "no access lists on this file system";
  }
  write("door/exitinfo.bbs", "planted");
  own("door/exitinfo.bbs", other_);
  const ProcessResult result = varnex({"-q", "-i", "-ddoor"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read("door/exitinfo.bbs"), "planted");
  EXPECT_EQ(read("door/EXITINFO.BBS").size(), 1493u);
}

// The README's setups, which these rules must keep working for root and
// for the BBS account alike.
TEST_F(EndToEndPlanted, TheBbsAccountsOwnSetupsWorkForRootAndForIt) {
  for (const bool as_root : {true, false}) {
    SCOPED_TRACE(as_root ? "run by root" : "run by the BBS account");
    const auto run = [&](std::vector<std::string> args) {
      return as_root ? varnex(std::move(args)) : varnex_as(bbs_, args);
    };
    // A lower-case link made by the BBS account in root's drop directory
    // that the BBS's group may write: the exact name is written, and the
    // link leads the door to it.
    lay_out_sample_system();
    own("door", {"", 0, bbs_.gid});
    mode("door", 02775);
    own("max", {"", 0, bbs_.gid});
    mode("max", 02775);
    own("max/LASTUSER.BBS", bbs_);  // as Maximus, run by the BBS, writes it
    link("door/exitinfo.bbs", "EXITINFO.BBS", bbs_);
    ProcessResult result = run({"-q", "-i", "-ddoor"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_TRUE(
        fs::is_regular_file(fs::symlink_status(path("door/EXITINFO.BBS"))));
    EXPECT_EQ(read("door/exitinfo.bbs").size(), 1493u);
    result = run({"-q", "-o", "-ddoor"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(entries("door"), std::vector<std::string>{"exitinfo.bbs"});

    // Maximus 3's lower-case files, written by the BBS account in root's
    // system directory that the BBS's group may write.
    lay_out_sample_system();
    own("max", {"", 0, bbs_.gid});
    mode("max", 02775);
    own("door", {"", 0, bbs_.gid});
    mode("door", 02775);
    fs::rename(path("max/LASTUSER.BBS"), path("max/lastuser.bbs"));
    own("max/lastuser.bbs", bbs_);
    fs::rename(path("MAX.PRM"), path("max.prm"));
    own("max.prm", bbs_);
    for (const char* mode_letter : {"-i", "-o"}) {
      result = run({"-q", mode_letter, "-pMAX.PRM", "-ddoor"});
      EXPECT_EQ(result.status, 0) << mode_letter << ": " << result.err;
    }
    EXPECT_EQ(entries("max"), std::vector<std::string>{"lastuser.bbs"});
  }
}

}  // namespace
}  // namespace varnex
