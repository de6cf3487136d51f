// -r, a whole door session in one run of the built program: -i, the door,
// -o. Doors that change their files, crash, exit with a status, cannot be
// started, get signals through varnex, run while another run wants the
// drop directory, and read the terminal they are given.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dropfiles/exit_info.h"
#include "sample_system.h"
#include "support/generation_test.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::generation;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::without_stamps;

// What a door session of -r leaves in the drop directory once it has
// ended: the lock file it made the first time, empty.
const std::vector<std::string> kLockFileOnly = {"VARNEX.LCK"};

class DoorEndToEnd : public testing::GenerationTest {
 protected:
  // A door as a shell script of the scratch directory, run as ./door.sh.
  void door_script(const std::string& body) {
    write("door.sh", "#!/bin/sh\n" + body + "\n");
    fs::permissions(dir_ / "door.sh", fs::perms::owner_all,
                    fs::perm_options::add);
  }

  // Waits until the door has made `name`; false after 10 s.
  bool wait_for(const std::string& name) const {
    for (int i = 0; i < 1000; ++i) {
      if (fs::exists(dir_ / name)) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
  }

  // Starts varnex with `args`, its streams in out.txt and err.txt.
  int start(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {VARNEX_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return testing::start_process(argv, dir_.string(),
                                  (dir_ / "out.txt").string(),
                                  (dir_ / "err.txt").string());
  }
};

// What a door leaves, carried back by the run: the door's changes to the
// record are those -i, the same door and -o give.
constexpr char kDoorChanges[] =
    // 30 minutes on line in EXITINFO.BBS, a new line 42 in DOOR.SYS.
    "printf '\\036\\000' | dd of=door/EXITINFO.BBS bs=1 seek=%MINUTES% "
    "conv=notrunc 2>/dev/null\n"
    "sed '42s/.*/77/' door/DOOR.SYS > door/NEW && mv door/NEW door/DOOR.SYS";

std::string door_changes() {
  std::string script = kDoorChanges;
  script.replace(script.find("%MINUTES%"), 9,
                 std::to_string(exit_info::kMinutesOnLineAt));
  return script;
}

TEST_F(DoorEndToEnd, TheDoorsEndAndWhatItLeavesCarriedBack) {
  static const struct {
    const char* what;
    std::string script;
    int status;
    std::string last_line;  // of standard output before -o's lines
    bool record_changed;
  } cases[] = {
      {"a door that changes DOOR.SYS and EXITINFO.BBS", door_changes(), 0,
       "+ STAMP Door ended with status 0\n", true},
      {"a door that ends with a status", "exit 3", 0,
       "+ STAMP Door ended with status 3\n", false},
      {"a door that crashes", "kill -SEGV $$", 0,
       "+ STAMP Door ended by signal 11\n", false},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      lay_out(maximus3);
      // The same door between -i and -o, for the record to compare with.
      door_script(c.script);
      ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
      ProcessOptions here;
      here.directory = dir_.string();
      ASSERT_EQ(
          testing::run_process({"./door.sh"}, here).status,
          c.script == "exit 3" ? 3 : (c.script.starts_with("kill") ? -1 : 0));
      ASSERT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 0);
      const std::string two_steps = read("max/LASTUSER.BBS");
      lay_out(maximus3);
      const std::string before = read("max/LASTUSER.BBS");
      door_script(c.script);
      const ProcessResult result =
          varnex({"-r", "-ddoor", "-fDOOR.SYS", "--", "./door.sh"});
      EXPECT_EQ(result.status, c.status) << result.err;
      EXPECT_EQ(result.err, "");
      const std::string out = without_stamps(result.out);
      EXPECT_NE(out.find("DORINFO1.DEF\n\n" + c.last_line +
                         "+ STAMP Updating File Data for"),
                std::string::npos)
          << out;
      EXPECT_EQ(read("max/LASTUSER.BBS"), two_steps);
      EXPECT_EQ(read("max/LASTUSER.BBS") != before, c.record_changed);
      // The session ended: nothing but the lock file -r keeps is left in
      // the drop directory.
      EXPECT_EQ(entries("door"), kLockFileOnly);
    }
  }
}

// A door that cannot be started: the run says why, -o ends the session
// with nothing carried back, and the status is 1.
TEST_F(DoorEndToEnd, ADoorThatCannotBeStartedEndsTheSession) {
  static const struct {
    const char* what;
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {"not found",
       {"--", "varnex-no-such-door"},
       "Error: Unable to run varnex-no-such-door\n"
       "  No such file or directory\n"},
      {"not runnable",
       {"--", "./MAX.PRM"},
       "Error: Unable to run ./MAX.PRM\n  Permission denied\n"},
      {"no program",
       {"--", "./door.sh"},
       "Error: Unable to run ./door.sh\n  Exec format error\n"},
      {"a -w directory that cannot be entered",
       {"-wnowhere", "--", "/bin/true"},
       "Error: Unable to run /bin/true\n  No such file or directory\n"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      lay_out(maximus3);
      // A file that may be run but holds no program (no "#!" line).
      write("door.sh", "\x7f\x01 no program\n");
      fs::permissions(dir_ / "door.sh", fs::perms::owner_all,
                      fs::perm_options::add);
      const std::string before = read("max/LASTUSER.BBS");
      std::vector<std::string> args = {"-q", "-r", "-ddoor", "-lnode.log"};
      args.insert(args.end(), c.args.begin(), c.args.end());
      const ProcessResult result = varnex(args);
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, c.err);
      EXPECT_EQ(read("max/LASTUSER.BBS"), before);
      EXPECT_EQ(entries("door"), kLockFileOnly);
      const std::string log = testing::with_stamps_named(read("node.log"));
      EXPECT_NE(log.find(": STAMP VNX00 Door started: "), std::string::npos)
          << log;
      EXPECT_TRUE(log.ends_with("+ STAMP VNX00 End, status 1\n")) << log;
    }
  }
}

// A lock file of another account (planted before the node's first door
// session) holds no lock that any run looks at: -r does not begin the
// door session with it, and its -o ends the session at once.
TEST_F(DoorEndToEnd, ALockFileOfAnotherAccountBeginsNoDoorSession) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a file away needs root";
  constexpr uid_t kNobody = 65534;
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(generation(maximus3));
    lay_out(maximus3);
    write("door/VARNEX.LCK", "");
    ASSERT_EQ(::chown(path("door/VARNEX.LCK").c_str(), kNobody, kNobody), 0);
    door_script("touch started");
    const std::string before = read("max/LASTUSER.BBS");
    const ProcessResult result =
        varnex({"-q", "-r", "-ddoor", "--", "./door.sh"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "Error opening door/VARNEX.LCK\n  file of another account\n");
    EXPECT_FALSE(fs::exists(path("started")));
    EXPECT_EQ(read("max/LASTUSER.BBS"), before);
    EXPECT_EQ(entries("door"), kLockFileOnly);
  }
}

// The door gets its arguments as given, without a shell between, starts
// in the -w directory, and inherits no descriptor but the standard
// streams and the connection handle of -c.
TEST_F(DoorEndToEnd, TheDoorsArgumentsDirectoryAndDescriptors) {
  lay_out(false);
  fs::create_directories(dir_ / "doors/trivia");
  door_script(
      "pwd > \"$OUT/pwd.txt\"\n"
      "for word in \"$@\"; do printf '[%s]\\n' \"$word\"; done > "
      "\"$OUT/args.txt\"");
  const std::string door = (dir_ / "door.sh").string();
  const std::string script = "OUT='" + dir_.string() +
                             "'; export OUT; exec 7</dev/null 9</dev/null; "
                             "exec '" +
                             VARNEX_BINARY +
                             "' -q -c9 -r -ddoor -wdoors\\\\trivia -- '" +
                             door + "' 'two words' '$HOME' '*' 'a\"b' '' -q";
  ProcessOptions options;
  options.directory = dir_.string();
  const ProcessResult result =
      testing::run_process({"/bin/sh", "-c", script}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(read("pwd.txt"), (dir_ / "doors/trivia").string() + "\n");
  EXPECT_EQ(read("args.txt"), "[two words]\n[$HOME]\n[*]\n[a\"b]\n[]\n[-q]\n");
  // A shell of no script file and no redirection of its own lists what it
  // was given, on the standard output it shares with varnex (-q).
  const std::string listing =
      "exec 7</dev/null 9</dev/null; exec '" + std::string(VARNEX_BINARY) +
      "' -q -c9 -r -ddoor -- /bin/sh -c 'ls /proc/$$/fd; true'";
  const ProcessResult listed =
      testing::run_process({"/bin/sh", "-c", listing}, options);
  EXPECT_EQ(listed.status, 0) << listed.err;
  EXPECT_EQ(listed.out, "0\n1\n2\n9\n");
  // A -q after "--" is the door's: the run's own lines are shown.
  const ProcessResult shown =
      varnex({"-r", "-ddoor", "--", "/bin/sh", "-c", "exit 0", "-q"});
  EXPECT_NE(shown.out.find("Door ended with status 0"), std::string::npos);
}

// Hang-ups and terminations sent to varnex go to the door, interrupts
// and quits from outside do not end varnex; -o runs after the door, and
// the status is -o's.
TEST_F(DoorEndToEnd, SignalsToVarnexReachTheDoor) {
  static const struct {
    const char* what;
    std::vector<int> sent;
    const char* ended;
  } cases[] = {
      {"a hang-up", {SIGHUP}, "Door ended with status 71\n"},
      {"a termination", {SIGTERM}, "Door ended with status 72\n"},
      {"an interrupt and a quit, then a hang-up",
       {SIGINT, SIGQUIT, SIGHUP},
       "Door ended with status 71\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out(false);
    door_script(
        "trap 'exit 71' HUP\ntrap 'exit 72' TERM\n"
        "trap '' INT QUIT\ntouch started\n"
        "while :; do sleep 0.05; done");
    const int pid = start({"-r", "-ddoor", "--", "./door.sh"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for("started"));
    for (const int number : c.sent) ::kill(pid, number);
    const ProcessResult result = testing::wait_process_result(pid, 10);
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.status, 0);
    EXPECT_NE(read("out.txt").find(c.ended), std::string::npos)
        << read("out.txt");
    EXPECT_EQ(entries("door"), kLockFileOnly);
  }
}

// While a door runs, its session is held: no other -i, -o or -r, of any
// task, takes the drop directory.
TEST_F(DoorEndToEnd, ASessionInProgressHoldsTheDropDirectory) {
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(generation(maximus3));
    lay_out(maximus3);
    door_script("touch started\nwhile [ ! -e release ]; do sleep 0.02; done");
    const int pid = start({"-q", "-r", "-ddoor", "--", "./door.sh"});
    ASSERT_GT(pid, 0);
    ASSERT_TRUE(wait_for("started"));
    const auto files = entries("door");
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{
             {"-q", "-i", "-ddoor"},
             {"-q", "-o", "-ddoor"},
             {"-q", "-n2", "-i", "-ddoor"},
             {"-q", "-r", "-ddoor", "--", "/bin/true"}}) {
      SCOPED_TRACE(args[1] + " " + args[2]);
      const ProcessResult other = varnex(args);
      EXPECT_EQ(other.status, 1);
      EXPECT_EQ(other.err,
                "Error: door/VARNEX.SES holds a door session in progress\n");
      EXPECT_EQ(entries("door"), files);
    }
    write("release", "");
    const ProcessResult result = testing::wait_process_result(pid, 10);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(entries("door"), kLockFileOnly);
  }
}

// In a real terminal the door reads what is typed into it, and the shell
// that ran varnex has the terminal back after.
TEST_F(DoorEndToEnd, ADoorInARealTerminalReadsWhatIsTyped) {
  if (::access("/usr/bin/script", X_OK) != 0) {
    GTEST_SKIP() << "script(1) is not installed";
  }
  lay_out(false);
  write("typed.txt", "hello door\nhello shell\n");
  door_script("read line\necho \"door: $line\" > door.txt");
  write("session.sh", std::string("#!/bin/sh\n'") + VARNEX_BINARY +
                          "' -q -r -ddoor -- ./door.sh\n"
                          "echo \"varnex: $?\" > status.txt\n"
                          "read line\necho \"shell: $line\" > shell.txt\n");
  fs::permissions(dir_ / "session.sh", fs::perms::owner_all,
                  fs::perm_options::add);
  ProcessOptions options;
  options.directory = dir_.string();
  options.time_limit_seconds = 20;
  const ProcessResult result = testing::run_process(
      {"/bin/sh", "-c", "script -qec ./session.sh /dev/null < typed.txt"},
      options);
  EXPECT_FALSE(result.timed_out);
  EXPECT_EQ(read("door.txt"), "door: hello door\n");
  EXPECT_EQ(read("status.txt"), "varnex: 0\n");
  EXPECT_EQ(read("shell.txt"), "shell: hello shell\n");
}

}  // namespace
}  // namespace varnex
