// Runs of the built program, as root, against what other accounts arrange:
// links on every part of a path, files planted in shared directories, a
// door account's umask, a hard link beside a drop file. The accounts (a
// BBS account, a door account in the BBS's group, and an unrelated one)
// are made by the test with useradd and removed after it. No account may
// use the program to read or write a file it could not read or write
// itself.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sample_system.h"
#include "support/accounts_test.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;

class EndToEndAccounts : public testing::AccountsTest {};

// A session of another task, not carried back: counted, it would stop an
// -i and an -o of task 0.
const char kPlantedSession[] =
    "Varnex door session 1\ntask=5\nlast_user=max\\LASTUS05.BBS\n"
    "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
    "carried_back=no\ndrop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n";

// A passwd-like file of root's that an -o through a planted link would
// change at offsets 202-213.
const std::string kRootSecret =
    "root:x:0:0:root:/root:/bin/bash\n" + std::string(400, '#') + "\n";

// Each row runs the program once on a fresh sample system and compares exit status, standard error
// and the resulting files. The rows that must succeed stand beside the refusals on purpose: they
// show that links and shared directories as such are accepted, and that the refusal depends on who
// owns what.
TEST_F(EndToEndAccounts, NoAccountReachesAFileItCouldNotReachItself) {
  static const struct {
    const char* why;
    // The callbacks are plain function pointers, so their lambdas can't capture anything; the
    // fixture comes in as the parameter instead.
    void (*arrange)(EndToEndAccounts& t);
    std::vector<std::string> args;
    int umask;
    int status;
    // Compared whole, so an empty string asserts that nothing at all was written to standard
    // error.
    const char* err;
    void (*check)(EndToEndAccounts& t);
  } cases[] = {
      // A session file counts only when it belongs to the running user,
      // root or the drop directory's owner: another account that can write
      // the directory can neither hold the node nor steer -o with one.
      {"another account's session file, for -i",
       [](EndToEndAccounts& t) {
         // World-writable with the sticky bit, like /tmp: any account can create files here, but
         // an ordinary one can't remove or rename another's.
         t.mode("door", 01777);
         t.write("door/VARNEX.SES", kPlantedSession);
         // The test runs as root, so a file it writes starts out as root's. Without this change of
         // owner the session would count as root's own and the row would test nothing.
         t.own("door/VARNEX.SES", t.other_);
       },
       {"-q", "-i", "-ddoor"},
       -1,
       0,
       "",
       [](EndToEndAccounts& t) {
         // The planted file said task=5. Finding task=0 in a file that root owns shows that -i
         // ignored the other session and put its own in its place.
         EXPECT_NE(t.read("door/VARNEX.SES").find("\ntask=0\n"),
                   std::string::npos);
         EXPECT_EQ(t.status("door/VARNEX.SES").st_uid, 0u);
       }},
      {"another account's session file, for -o",
       [](EndToEndAccounts& t) {
         t.prepare_exit_info();
         t.mode("door", 01777);
         // Written after prepare_exit_info, which leaves a VARNEX.SES of its own; in the other
         // order the planted one would be lost.
         t.write("door/VARNEX.SES", kPlantedSession);
         t.own("door/VARNEX.SES", t.other_);
       },
       {"-q", "-o", "-ddoor"},
       -1,
       0,
       "",
       [](EndToEndAccounts& t) {
         // The -o ran to its end and cleared the drop files away, yet left the session it didn't
         // count, byte for byte.
         EXPECT_EQ(t.entries("door"), std::vector<std::string>{"VARNEX.SES"});
         EXPECT_EQ(t.read("door/VARNEX.SES"), kPlantedSession);
       }},
      {"another account's drop directory, its link to a file of root's",
       [](EndToEndAccounts& t) {
         t.root_file("secret", kRootSecret);
         t.own("door", t.bbs_);
         // A relative target is resolved from the link's own directory, so this leads from door/
         // to root/secret beside it.
         t.link("door/DORINFO1.DEF", "../root/secret", t.bbs_);
       },
       {"-i", "-ddoor"},
       -1,
       255,
       "Error: Unable to create door/DORINFO1.DEF!\n  link not trusted\n",
       [](EndToEndAccounts& t) {
         EXPECT_EQ(t.read("root/secret"), kRootSecret);
         // The mode is checked along with the text, since a chmod through the link would do harm
         // without changing a byte.
         EXPECT_EQ(t.status("root/secret").st_mode & 07777, 0600u);
       }},
      {"a group member's link on a directory of the path, and a link in it",
       [](EndToEndAccounts& t) {
         t.root_file("secret", kRootSecret);
         fs::create_directories(t.path("doors/mine"));
         t.own("doors", {"", 0, t.bbs_.gid});
         // Group-writable, so the door account, being in the BBS's group, can put its own links
         // here; set-group-ID makes new entries take the directory's group.
         t.mode("doors", 02775);
         t.own("doors/mine", t.door_);
         t.link("doors/node3", "mine", t.door_);
         // Two links lie on this path. The next row has the directory link alone and succeeds, so
         // it is this one, on the file itself, that brings the refusal.
         t.link("doors/mine/EXITINFO.BBS", "../../root/secret", t.door_);
       },
       {"-i", "-ddoors/node3"},
       -1,
       1,
       "ERROR: Unable to create doors/node3/EXITINFO.BBS!\n"
       "  link not trusted\nAborting....\n",
       [](EndToEndAccounts& t) {
         EXPECT_EQ(t.read("root/secret"), kRootSecret);
       }},
      {"a group member's link to a directory of its own is followed",
       [](EndToEndAccounts& t) {
         fs::create_directories(t.path("doors/mine"));
         t.own("doors", {"", 0, t.bbs_.gid});
         t.mode("doors", 02775);
         t.own("doors/mine", t.door_);
         t.link("doors/node3", "mine", t.door_);
       },
       {"-q", "-i", "-ddoors/node3"},
       -1,
       0,
       "",
       [](EndToEndAccounts& t) {
         // Read by its real path: the file landed in the directory the link names, and the link is
         // still a link, not replaced by a directory.
         EXPECT_EQ(t.status("doors/mine/EXITINFO.BBS").st_uid, 0u);
         EXPECT_TRUE(fs::is_symlink(t.path("doors/node3")));
       }},
      {"the BBS's system directory, its link LASTUSER.BBS to root's file",
       [](EndToEndAccounts& t) {
         t.prepare_exit_info();
         t.root_file("passwd", kRootSecret);
         t.own("max", t.bbs_);
         // A symbolic link can't be made over an existing name, so the sample's record has to go
         // first.
         fs::remove(t.path("max/LASTUSER.BBS"));
         t.link("max/LASTUSER.BBS", "../root/passwd", t.bbs_);
       },
       {"-o", "-ddoor"},
       -1,
       1,
       "Error opening max/LASTUSER.BBS\n  link not trusted\n",
       [](EndToEndAccounts& t) {
         EXPECT_EQ(t.read("root/passwd"), kRootSecret);
       }},
      {"MAX.PRM linked by another account to a file it may not read",
       [](EndToEndAccounts& t) {
         // Root's file is a copy of the valid MAX.PRM, taken before the original is removed.
         // Followed, the link would give a working configuration, so the failure can come only
         // from the link.
         t.root_file("MAX.PRM", t.read("MAX.PRM"));
         fs::remove(t.path("MAX.PRM"));
         t.link("MAX.PRM", "root/MAX.PRM", t.other_);
       },
       {"-i", "-ddoor"},
       -1,
       255,
       "Error: Unable to open MAX.PRM\n  link not trusted\n",
       [](EndToEndAccounts& t) {
         // An empty directory shows that the refusal came before any drop file or session file was
         // written.
         EXPECT_EQ(t.entries("door"), std::vector<std::string>{});
       }},
      {"LASTUSER.BBS linked by another account to a record it may not read",
       [](EndToEndAccounts& t) {
         t.root_file("LASTUSER.BBS", t.read("max/LASTUSER.BBS"));
         fs::remove(t.path("max/LASTUSER.BBS"));
         t.link("max/LASTUSER.BBS", "../root/LASTUSER.BBS", t.other_);
       },
       {"-i", "-ddoor"},
       -1,
       1,
       "Error opening max/LASTUSER.BBS\n  link not trusted\n",
       [](EndToEndAccounts& t) {
         EXPECT_EQ(t.entries("door"), std::vector<std::string>{});
       }},
      {"EXITINFO.BBS linked by another account, read back by -o",
       [](EndToEndAccounts& t) {
         t.prepare_exit_info();
         // As long as a real EXITINFO.BBS, so its size gives no reason to refuse it, and filled
         // with one byte value so that anything carried over would show in LASTUSER.BBS.
         t.root_file("EXITINFO.BBS", std::string(1493, '\x7f'));
         fs::remove(t.path("door/EXITINFO.BBS"));
         t.mode("door", 01777);
         t.link("door/EXITINFO.BBS", "../root/EXITINFO.BBS", t.other_);
       },
       {"-o", "-ddoor"},
       -1,
       1,
       "Error opening door/EXITINFO.BBS\n  link not trusted\n",
       [](EndToEndAccounts& t) {
         const std::vector<std::uint8_t> record = file_bytes(sample_caller());
         EXPECT_EQ(t.read("max/LASTUSER.BBS"),
                   std::string(record.begin(), record.end()));
       }},
      {"the BBS's lower-case link beside the file it names",
       [](EndToEndAccounts& t) {
         t.own("door", t.bbs_);
         // The link dangles until -i writes EXITINFO.BBS; afterwards both spellings must lead to
         // the one file.
         t.link("door/exitinfo.bbs", "EXITINFO.BBS", t.bbs_);
       },
       {"-q", "-i", "-ddoor"},
       -1,
       0,
       "",
       [](EndToEndAccounts& t) {
         EXPECT_TRUE(fs::is_symlink(t.path("door/exitinfo.bbs")));
         EXPECT_EQ(t.read("door/exitinfo.bbs").size(), 1493u);
       }},
      {"files planted by another account in a world-writable directory",
       [](EndToEndAccounts& t) {
         t.mode("door", 01777);
         for (const char* name : {"EXITINFO.BBS", "DOOR.SYS", "CALLINFO.BBS"}) {
           const std::string file = std::string("door/") + name;
           t.write(file, "");
           t.own(file, t.other_);
           t.mode(file, 0666);
         }
       },
       {"-q", "-i", "-ddoor", "-fDOOR.SYS,CALLINFO.BBS"},
       -1,
       0,
       "",
       [](EndToEndAccounts& t) {
         for (const char* name : {"EXITINFO.BBS", "DOOR.SYS", "CALLINFO.BBS"}) {
           SCOPED_TRACE(name);
           const struct stat info = t.status(std::string("door/") + name);
           // Writing into the planted files would have kept their owner and their 0666 mode. Root
           // as owner, another group and no bits for others show that they were replaced.
           EXPECT_EQ(info.st_uid, 0u);
           EXPECT_NE(info.st_gid, t.other_.gid);
           EXPECT_EQ(info.st_mode & 0007, 0u);
         }
       }},
      {"a door account's umask of 000",
       [](EndToEndAccounts&) {},
       {"-q", "-i", "-ddoor", "-fDOOR.SYS,DOOR32.SYS,CHAIN.TXT,CALLINFO.BBS"},
       0,
       0,
       "",
       [](EndToEndAccounts& t) {
         // The files with the password and those -o reads back: nothing
         // for others; the rest: never writable by others.
         static const struct {
           const char* file;
           mode_t mode;
         } modes[] = {
             {"EXITINFO.BBS", 0660}, {"DOOR.SYS", 0660},
             {"DOOR32.SYS", 0664},   {"CHAIN.TXT", 0660},
             {"CALLINFO.BBS", 0660}, {"DORINFO1.DEF", 0664},
         };
         // With a umask of 000 nothing is masked out, so these are exactly the modes the program
         // chooses itself. The whole mode is compared, set-ID and sticky bits included.
         for (const auto& m : modes) {
           SCOPED_TRACE(m.file);
           EXPECT_EQ(t.status(std::string("door/") + m.file).st_mode & 07777,
                     m.mode);
         }
       }},
      {"a hard link beside EXITINFO.BBS",
       [](EndToEndAccounts& t) {
         t.prepare_exit_info();
         fs::remove(t.path("door/VARNEX.SES"));  // this -i begins its own
         t.write("door/EXITINFO.BBS", "previous caller");
         // Made after the text is written, so both names share one inode holding the previous
         // caller's data.
         fs::create_hard_link(t.path("door/EXITINFO.BBS"),
                              t.path("door/exitinfo.bbs"));
       },
       {"-i", "-ddoor"},
       -1,
       1,
       "ERROR: Unable to create door/EXITINFO.BBS!\n"
       "  has other hard links\nAborting....\n",
       [](EndToEndAccounts& t) {
         EXPECT_EQ(t.read("door/exitinfo.bbs"), "previous caller");
         // Equal inode numbers show that the refused -i didn't swap in a new file under the one
         // name, which the text under the other name alone wouldn't reveal.
         EXPECT_EQ(t.status("door/EXITINFO.BBS").st_ino,
                   t.status("door/exitinfo.bbs").st_ino);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out_sample_system();
    // Rows add these two directories and change the mode of door, so each is put back before the
    // next row. remove_all deletes links themselves, not what they point to, and accepts a path
    // that doesn't exist.
    fs::remove_all(dir_ / "root");
    fs::remove_all(dir_ / "doors");
    fs::permissions(dir_ / "door", fs::perms(0755));
    c.arrange(*this);
    ProcessOptions options;
    options.umask = c.umask;
    const ProcessResult result = varnex(c.args, options);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    c.check(*this);
    // Checked after refusals as well as successes: no name containing ".~" may be left in the top
    // directory, door or max.
    for (const char* sub : {"", "door", "max"}) {
      for (const std::string& name : entries(sub)) {
        EXPECT_EQ(name.find(".~"), std::string::npos) << name;
      }
    }
  }
}

}  // namespace
}  // namespace varnex
