// Runs of the built program against what the host can put in its way:
// FIFOs, devices and sockets where files should be, links planted by other
// accounts, files of other owners, closed pipes, signals and limits, and a
// terminal that stops background writers. Where the program used to hang,
// each run has a short time limit so that a hang fails at once.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "base/version.h"
#include "sample_system.h"
#include "support/process.h"
#include "support/program_test.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;

// A run that used to block for ever fails after this long.
constexpr int kHangLimitSeconds = 3;
constexpr uid_t kNobody = 65534;

bool running_as_root() { return ::geteuid() == 0; }

struct stat status_of(const fs::path& path) {
  struct stat info = {};
  EXPECT_EQ(::lstat(path.c_str(), &info), 0) << path;
  return info;
}

class EndToEndHost : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    lay_out_sample_system();
  }

  // Names in a directory that look like a temporary file of the program.
  std::vector<std::string> temporaries(const std::string& sub) const {
    std::vector<std::string> found;
    for (const std::string& name : entries(sub)) {
      if (name.find(".~") != std::string::npos) found.push_back(name);
    }
    return found;
  }

  void make_fifo(const std::string& name) {
    fs::remove(dir_ / name);
    ASSERT_EQ(::mkfifo((dir_ / name).c_str(), 0666), 0) << name;
  }

  void make_socket(const std::string& name) {
    fs::remove(dir_ / name);
    const std::string path = (dir_ / name).string();
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    ASSERT_LT(path.size(), sizeof address.sun_path);
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(
        ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address),
        0);
    ::close(fd);
  }

  // A character device like /dev/null. As root it is a node of its own in
  // the scratch directory, so that a fault of the program cannot replace
  // the system's; otherwise a link to /dev/null, which nobody else may
  // replace anyway.
  fs::path make_null_device() {
    const fs::path node = dir_ / "null";
    if (running_as_root()) {
      EXPECT_EQ(
          ::mknod(node.c_str(), S_IFCHR | 0666, status_of("/dev/null").st_rdev),
          0);
      return node;
    }
    return "/dev/null";
  }

  void expect_done_in_time(const ProcessResult& result) {
    EXPECT_FALSE(result.timed_out) << "the run hung";
    EXPECT_EQ(result.signal, 0);
  }

  // Defined with the tests of signals below.
  bool signal_while_writing(int number, bool ignored, int nth,
                            std::string* during, ProcessResult* result);
};

ProcessOptions with_hang_limit() {
  ProcessOptions options;
  options.time_limit_seconds = kHangLimitSeconds;
  return options;
}

enum class Node { kFifo, kLinkToDevZero, kLarge, kDirectory };

TEST_F(EndToEndHost, InputsThatAreNoRegularFilesAreRefusedAtOnce) {
  static const struct {
    const char* why;
    const char* file;  // what is put in the place of a file the run reads
    Node node;
    const char* direction;
    const char* err;
    int status;
  } cases[] = {
      {"configuration a FIFO", "MAX.PRM", Node::kFifo, "-i",
       "Error: Unable to open MAX.PRM\n  not a regular file\n", 255},
      {"configuration a directory", "MAX.PRM", Node::kDirectory, "-i",
       "Error: Unable to open MAX.PRM\n  Is a directory\n", 255},
      {"last-user file a FIFO, -i", "max/LASTUSER.BBS", Node::kFifo, "-i",
       "Error opening max/LASTUSER.BBS\n  not a regular file\n", 1},
      {"last-user file a FIFO, -o", "max/LASTUSER.BBS", Node::kFifo, "-o",
       "Error opening max/LASTUSER.BBS\n  not a regular file\n", 1},
      {"exit-information file a FIFO", "EXITINFO.BBS", Node::kFifo, "-o",
       "Error opening EXITINFO.BBS\n  not a regular file\n", 1},
      // Endless bytes: refused as a device, nothing read from it.
      {"last-user file linked to /dev/zero", "max/LASTUSER.BBS",
       Node::kLinkToDevZero, "-o",
       "Error opening max/LASTUSER.BBS\n  not a regular file\n", 1},
      {"last-user file of 64 KiB and a byte", "max/LASTUSER.BBS", Node::kLarge,
       "-o", "Error opening max/LASTUSER.BBS\n  larger than 65536 bytes\n", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out_sample_system();
    ASSERT_EQ(varnex({"-q", "-i"}).status, 0);  // EXITINFO.BBS for -o
    // An -i begins a session of its own.
    if (c.direction == std::string("-i")) fs::remove(dir_ / "VARNEX.SES");
    fs::remove(dir_ / c.file);
    switch (c.node) {
      case Node::kFifo:
        make_fifo(c.file);
        break;
      case Node::kLinkToDevZero:
        fs::create_symlink("/dev/zero", dir_ / c.file);
        break;
      case Node::kLarge:
        write(c.file, std::string(65537, 'x'));
        break;
      case Node::kDirectory:
        fs::create_directory(dir_ / c.file);
        break;
    }
    const ProcessResult result = varnex({c.direction}, with_hang_limit());
    expect_done_in_time(result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out.find("Successfully"), std::string::npos);
    EXPECT_EQ(temporaries("").size() + temporaries("max").size(), 0u);
  }
}

enum class Output { kFifo, kLinkToFifo, kLinkToNullDevice, kSocket };

TEST_F(EndToEndHost, OutputsThatAreNoRegularFilesAreLeftAsTheyAre) {
  static const char kExitInfoRefused[] =
      "ERROR: Unable to create door/EXITINFO.BBS!\n"
      "  not a regular file\nAborting....\n";
  static const char kDoorInfoRefused[] =
      "Error: Unable to create door/DORINFO1.DEF!\n  not a regular file\n";
  // -o reads the record before it rewrites it: a record that is no file
  // is refused at the read, with the same words.
  static const char kRecordRefused[] =
      "Error opening max/LASTUSER.BBS\n  not a regular file\n";
  static const struct {
    const char* why;
    const char* file;
    Output output;
    const char* direction;
    const char* err;
    int status;
  } cases[] = {
      {"EXITINFO.BBS a FIFO", "door/EXITINFO.BBS", Output::kFifo, "-i",
       kExitInfoRefused, 1},
      {"EXITINFO.BBS linked to a FIFO", "door/EXITINFO.BBS",
       Output::kLinkToFifo, "-i", kExitInfoRefused, 1},
      {"EXITINFO.BBS linked to a null device", "door/EXITINFO.BBS",
       Output::kLinkToNullDevice, "-i", kExitInfoRefused, 1},
      {"EXITINFO.BBS a socket", "door/EXITINFO.BBS", Output::kSocket, "-i",
       kExitInfoRefused, 1},
      {"DORINFO1.DEF linked to a null device", "door/DORINFO1.DEF",
       Output::kLinkToNullDevice, "-i", kDoorInfoRefused, 255},
      {"DORINFO1.DEF a FIFO", "door/DORINFO1.DEF", Output::kFifo, "-i",
       kDoorInfoRefused, 255},
      {"the record linked to a null device", "max/LASTUSER.BBS",
       Output::kLinkToNullDevice, "-o", kRecordRefused, 1},
      {"the record linked to a FIFO", "max/LASTUSER.BBS", Output::kLinkToFifo,
       "-o", kRecordRefused, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out_sample_system();
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
    // An -i begins a session of its own.
    if (c.direction == std::string("-i")) {
      fs::remove(dir_ / "door/VARNEX.SES");
    }
    fs::remove(dir_ / c.file);
    fs::path node = dir_ / c.file;  // what must still be there unchanged
    switch (c.output) {
      case Output::kFifo:
        make_fifo(c.file);
        break;
      case Output::kLinkToFifo:
        make_fifo("fifo");
        node = dir_ / "fifo";
        fs::create_symlink(node, dir_ / c.file);
        break;
      case Output::kLinkToNullDevice:
        node = make_null_device();
        fs::create_symlink(node, dir_ / c.file);
        break;
      case Output::kSocket:
        make_socket(c.file);
        break;
    }
    const struct stat before = status_of(node);
    const ProcessResult result =
        varnex({c.direction, "-ddoor"}, with_hang_limit());
    expect_done_in_time(result);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    const struct stat after = status_of(node);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_rdev, before.st_rdev);
    EXPECT_EQ(after.st_ino, before.st_ino);
    if (node != dir_ / c.file) {
      EXPECT_TRUE(fs::is_symlink(dir_ / c.file));
    }
    EXPECT_EQ(temporaries("door").size() + temporaries("max").size() +
                  temporaries("").size(),
              0u);
  }
}

TEST_F(EndToEndHost, LinksAreFollowedOnlyWhereTheyAreTrusted) {
  if (!running_as_root()) GTEST_SKIP() << "links of another account need root";
  static const struct {
    const char* why;
    fs::perms door_mode;
    const char* link;  // in door/, to ../target
    uid_t link_owner;
    bool followed;
  } cases[] = {
      // Another account planted it in a directory everybody may write.
      {"planted in a shared door directory", fs::perms(0777), "EXITINFO.BBS",
       kNobody, false},
      {"planted in a sticky directory", fs::perms(01777), "EXITINFO.BBS",
       kNobody, false},
      // The lower-case name of a door kit, made by the BBS's own account
      // (the directory's owner) in a directory its group may write.
      {"the BBS's own lower-case link", fs::perms(0775), "exitinfo.bbs", 0,
       true},
      // Another account's link in root's own directory, to root's file:
      // that account could not have written the file itself.
      {"another's link in a directory only its owner may write",
       fs::perms(0755), "EXITINFO.BBS", kNobody, false},
  };
  const std::string exit_info_text =
      testing::record_text(testing::expected_sample_exit_info());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    lay_out_sample_system();
    write("target", "precious");
    fs::create_symlink("../target", dir_ / "door" / c.link);
    ASSERT_EQ(
        ::lchown((dir_ / "door" / c.link).c_str(), c.link_owner, c.link_owner),
        0);
    fs::permissions(dir_ / "door", c.door_mode);
    const ProcessResult result = varnex({"-i", "-ddoor"});
    if (c.followed) {
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(read("target"), exit_info_text);
    } else {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err,
                "ERROR: Unable to create door/EXITINFO.BBS!\n"
                "  link not trusted\nAborting....\n");
      EXPECT_EQ(read("target"), "precious");
    }
    EXPECT_TRUE(fs::is_symlink(dir_ / "door" / c.link));
    EXPECT_EQ(temporaries("").size(), 0u);
  }
}

TEST_F(EndToEndHost, RootKeepsTheOwnerOfTheRecordItRewrites) {
  if (!running_as_root()) GTEST_SKIP() << "giving files away needs root";
  ASSERT_EQ(varnex({"-q", "-i"}).status, 0);
  std::string exit_info = read("EXITINFO.BBS");
  exit_info[exit_info::kMinutesOnLineAt] = 20;
  write("EXITINFO.BBS", exit_info);
  // The system directory and the record belong to the BBS's account.
  const fs::path record = dir_ / "max/LASTUSER.BBS";
  ASSERT_EQ(::lchown((dir_ / "max").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::lchown(record.c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod(record.c_str(), 0640), 0);
  const ProcessResult result = varnex({"-q", "-o"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const struct stat after = status_of(record);
  EXPECT_EQ(after.st_uid, kNobody);
  EXPECT_EQ(after.st_gid, kNobody);
  EXPECT_EQ(after.st_mode & 07777, 0640u);
  EXPECT_EQ(read("max/LASTUSER.BBS")[last_user::kMinutesOnLineAt], 20);
}

TEST_F(EndToEndHost, ReadOnlyExitInfoIsNotReplacedThroughItsDirectory) {
  if (!running_as_root()) GTEST_SKIP() << "running as nobody needs root";
  ASSERT_EQ(::chown((dir_ / "door").c_str(), kNobody, kNobody), 0);
  write("door/EXITINFO.BBS", "old exit info");
  ASSERT_EQ(::chown((dir_ / "door/EXITINFO.BBS").c_str(), kNobody, kNobody), 0);
  ASSERT_EQ(::chmod((dir_ / "door/EXITINFO.BBS").c_str(), 0444), 0);
  ProcessOptions options;
  options.as_unprivileged_user = true;
  const ProcessResult result = varnex({"-i", "-ddoor"}, options);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ERROR: Unable to create door/EXITINFO.BBS!\n"
            "  Permission denied\nAborting....\n");
  EXPECT_EQ(read("door/EXITINFO.BBS"), "old exit info");
  EXPECT_EQ(status_of(dir_ / "door/EXITINFO.BBS").st_mode & 07777, 0444u);
  EXPECT_EQ(entries("door"), std::vector<std::string>{"EXITINFO.BBS"});
}

TEST_F(EndToEndHost, StatusLinesNobodyReadsDoNotStopTheRun) {
  ProcessOptions options;
  options.out_reader_gone = true;
  const ProcessResult to_exit_info = varnex({"-i", "-ddoor"}, options);
  EXPECT_EQ(to_exit_info.signal, 0);
  EXPECT_EQ(to_exit_info.status, 0);
  EXPECT_EQ(to_exit_info.err, "");
  EXPECT_TRUE(fs::exists(dir_ / "door/DORINFO1.DEF"));

  std::string exit_info = read("door/EXITINFO.BBS");
  exit_info[exit_info::kMinutesOnLineAt] = 20;
  write("door/EXITINFO.BBS", exit_info);
  const ProcessResult to_last_user = varnex({"-o", "-ddoor"}, options);
  EXPECT_EQ(to_last_user.signal, 0);
  EXPECT_EQ(to_last_user.status, 0);
  EXPECT_EQ(to_last_user.err, "");
  EXPECT_EQ(read("max/LASTUSER.BBS")[last_user::kMinutesOnLineAt], 20);
}

// A signal sent to the program, by the name a reader looks for; `held`:
// one that can wait, held while a temporary file exists, rather than a
// fault's, whose handler removes the file.
struct EndingSignal {
  const char* name;
  int number;
  bool held;
};

// Every signal whose default action ends a process. SIGPIPE and SIGXFSZ
// are ignored by the program, SIGKILL and SIGSTOP cannot be caught.
std::vector<EndingSignal> ending_signals() {
  std::vector<EndingSignal> signals = {
      {"SIGHUP", SIGHUP, true},           {"SIGINT", SIGINT, true},
      {"SIGQUIT", SIGQUIT, true},         {"SIGUSR1", SIGUSR1, true},
      {"SIGUSR2", SIGUSR2, true},         {"SIGALRM", SIGALRM, true},
      {"SIGTERM", SIGTERM, true},         {"SIGXCPU", SIGXCPU, true},
      {"SIGVTALRM", SIGVTALRM, true},     {"SIGPROF", SIGPROF, true},
      {"SIGPOLL", SIGPOLL, true},         {"SIGPWR", SIGPWR, true},
      {"SIGSTKFLT", SIGSTKFLT, true},     {"SIGRTMIN", SIGRTMIN, true},
      {"SIGRTMIN+5", SIGRTMIN + 5, true}, {"SIGRTMAX", SIGRTMAX, true},
      {"SIGILL", SIGILL, false},          {"SIGTRAP", SIGTRAP, false},
      {"SIGABRT", SIGABRT, false},        {"SIGSYS", SIGSYS, false},
  };
#if !defined(__SANITIZE_ADDRESS__)
  // AddressSanitizer catches these itself in its builds, reports and
  // exits: the program leaves a handler it finds in place.
  signals.insert(signals.end(), {{"SIGSEGV", SIGSEGV, false},
                                 {"SIGBUS", SIGBUS, false},
                                 {"SIGFPE", SIGFPE, false}});
#endif
  return signals;
}

// No core files in the test's directories from the signals that dump one.
void without_core_files() {
  const struct rlimit none = {0, 0};
  ::setrlimit(RLIMIT_CORE, &none);
}

// Starts an -i run and sends it signal `number` just before the `nth`
// system call (from 0) that it makes while a temporary file of it exists;
// `ignored`: the run is started with that signal ignored, as under nohup.
// False when the run made fewer such calls. `*during` is the file the
// temporary one was to replace.
bool EndToEndHost::signal_while_writing(int number, bool ignored, int nth,
                                        std::string* during,
                                        ProcessResult* result) {
  int calls = 0;
  const auto ready = [&] {
    const std::vector<std::string> found = temporaries("door");
    if (found.empty() || calls++ != nth) return false;
    *during = found.front().substr(0, found.front().find(".~"));
    return true;
  };
  // An ignored signal stays ignored across fork and exec.
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction before;
  if (ignored) ::sigaction(number, &ignore, &before);
  const int pid = testing::start_process_signalled(
      {VARNEX_BINARY, "-i", "-ddoor"}, dir_.string(), (dir_ / "out").string(),
      (dir_ / "err").string(), ready, number);
  if (ignored) ::sigaction(number, &before, nullptr);
  EXPECT_GE(pid, 0);
  if (pid <= 0) return false;
  *result = testing::wait_process_result(pid, 10);
  EXPECT_FALSE(result->timed_out);
  return true;
}

// A signal before any system call of a temporary file's life, from its
// first after the file is made to the one that takes its name away, ends
// the run by that signal with no temporary file left. One that can wait
// ends it once that file is whole and in place; a fault's handler removes
// the file, unless the rename came first. Files after it are not begun.
TEST_F(EndToEndHost, SignalsDuringAWriteLeaveNoTemporaryFile) {
  without_core_files();
  const std::string old_exit_info = "old exit info";
  const std::string new_exit_info =
      testing::record_text(testing::expected_sample_exit_info());
  const std::string new_door_info = testing::expected_sample_door_info();
  for (const auto& [name, number, held] : ending_signals()) {
    int nth = 0;
    for (;; ++nth) {
      SCOPED_TRACE(::testing::Message()
                   << name << " before call " << nth << " of the window");
      write("door/EXITINFO.BBS", old_exit_info);
      fs::remove(dir_ / "door/DORINFO1.DEF");
      fs::remove(dir_ / "door/VARNEX.SES");
      // One left by a failed round would be taken for this round's.
      for (const std::string& left : temporaries("door")) {
        fs::remove(dir_ / "door" / left);
      }
      std::string during;
      ProcessResult result;
      if (!signal_while_writing(number, false, nth, &during, &result)) {
        break;
      }
      EXPECT_EQ(result.signal, number);
      EXPECT_EQ(temporaries("door"), std::vector<std::string>{});
      const std::string exit_info = read("door/EXITINFO.BBS");
      if (during == "EXITINFO.BBS") {
        EXPECT_FALSE(fs::exists(dir_ / "door/DORINFO1.DEF"));
        if (held) {
          EXPECT_EQ(exit_info, new_exit_info);
        } else {
          EXPECT_TRUE(exit_info == old_exit_info || exit_info == new_exit_info);
        }
      } else if (during == "DORINFO1.DEF") {
        EXPECT_EQ(exit_info, new_exit_info);
        EXPECT_FALSE(fs::exists(dir_ / "door/VARNEX.SES"));
        if (held) {
          EXPECT_EQ(read("door/DORINFO1.DEF"), new_door_info);
        } else if (fs::exists(dir_ / "door/DORINFO1.DEF")) {
          EXPECT_EQ(read("door/DORINFO1.DEF"), new_door_info);
        }
      } else {
        // The session file, written once every drop file is in place.
        EXPECT_EQ(during, "VARNEX.SES");
        EXPECT_EQ(exit_info, new_exit_info);
        EXPECT_EQ(read("door/DORINFO1.DEF"), new_door_info);
        if (held) {
          EXPECT_TRUE(fs::exists(dir_ / "door/VARNEX.SES"));
        }
      }
    }
    SCOPED_TRACE(name);
    // Each of the three files lives for several calls.
    EXPECT_GE(nth, 4) << "too few calls with a temporary file";
  }
}

// A signal the program was started ignoring (as under nohup) stays
// ignored: sent while the temporary file exists, the run goes on and
// writes its files.
TEST_F(EndToEndHost, SignalsIgnoredAtTheStartStayIgnored) {
  const std::string new_exit_info =
      testing::record_text(testing::expected_sample_exit_info());
  for (const auto& [name, number] :
       std::vector<std::pair<const char*, int>>{{"SIGHUP", SIGHUP},
                                                {"SIGQUIT", SIGQUIT},
                                                {"SIGUSR1", SIGUSR1},
                                                {"SIGRTMIN", SIGRTMIN},
                                                {"SIGILL", SIGILL}}) {
    SCOPED_TRACE(name);
    write("door/EXITINFO.BBS", "old exit info");
    std::string during;
    ProcessResult result;
    ASSERT_TRUE(signal_while_writing(number, true, 0, &during, &result));
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(read("door/EXITINFO.BBS"), new_exit_info);
    EXPECT_EQ(temporaries("door"), std::vector<std::string>{});
  }
}

// Reasons the host gives that a sysop meets: each names what went wrong in
// words of its own, on the line after the message it explains.
TEST_F(EndToEndHost, ReasonsFollowTheLineTheyExplain) {
  write("plain", "a file, not a directory");
  static const struct {
    std::vector<std::string> args;
    long open_files_limit;
    int status;
    const char* err;
  } cases[] = {
      {{"-i", "-dplain"},
       -1,
       1,
       "ERROR: Unable to create plain/EXITINFO.BBS!\n"
       "  Not a directory\n"
       "Aborting....\n"},
      {{"-i", "-pplain/MAX.PRM"},
       -1,
       255,
       "Error: Unable to open plain/MAX.PRM\n  Not a directory\n"},
      // A name ending in "/" is a directory's, as the system takes it: the
      // file of that name is not read.
      {{"-i", "-pMAX.PRM/"},
       -1,
       255,
       "Error: Unable to open MAX.PRM/\n  Not a directory\n"},
      {{"-i", "-p./plain//"},
       -1,
       255,
       "Error: Unable to open ./plain//\n  Not a directory\n"},
      // Standard input, output and error take the only three descriptors.
      {{"-i", "-ddoor"},
       3,
       255,
       "Error: Unable to open MAX.PRM\n  Too many open files\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
#if defined(__SANITIZE_ADDRESS__)
    // A sanitizer's build loads its runtime as a shared library, which
    // needs a descriptor before the program starts.
    if (c.open_files_limit >= 0) continue;
#endif
    ProcessOptions options;
    options.open_files_limit = c.open_files_limit;
    const ProcessResult result = varnex(c.args, options);
    EXPECT_EQ(result.signal, 0);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
  }
}

TEST_F(EndToEndHost, AFileSizeLimitFailsTheWriteAndLeavesNoTemporaryFile) {
  write("door/EXITINFO.BBS", "old exit info");
  ProcessOptions options;
  options.file_size_limit = 1000;
  const ProcessResult result = varnex({"-i", "-ddoor"}, options);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ERROR: Unable to create door/EXITINFO.BBS!\n"
            "  File too large\nAborting....\n");
  EXPECT_EQ(read("door/EXITINFO.BBS"), "old exit info");
  EXPECT_EQ(entries("door"), std::vector<std::string>{"EXITINFO.BBS"});
}

TEST_F(EndToEndHost, BackgroundRunOnAStoppingTerminalSkipsTheBanner) {
  ProcessOptions options;
  options.with_terminal = true;
  options.in_background = true;
  options.time_limit_seconds = kHangLimitSeconds;
  const ProcessResult result = varnex({"-i", "-ddoor"}, options);
  expect_done_in_time(result);
  EXPECT_FALSE(result.stopped);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.tty.find("Varnex v" VARNEX_BANNER_VERSION),
            std::string::npos)
      << result.tty;
  EXPECT_EQ(
      entries("door"),
      (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS", "VARNEX.SES"}));
}

}  // namespace
}  // namespace varnex
