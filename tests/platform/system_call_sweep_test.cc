// Every system call of real -i and -o runs on a real directory, failed in
// turn with EIO, ENOSPC, EACCES and EINTR through the POSIX layer's table
// of calls. Afterwards there must be no temporary file, no descriptor left
// open and no signal still held; each file the run writes is either as it
// was or wholly new; and the run either reports the failure of the file
// whose operation failed, with that failure's exit status, or, for an
// interruption or a call whose failure the layer gets past by design, ends
// exactly as a run without the fault.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_io.h"
#include "platform/file_system.h"
#include "platform/posix/calls/system_calls.h"
#include "sample_system.h"
#include "steps/run.h"
#include "support/fakes.h"
#include "support/run_harness.h"
#include "support/scratch_test.h"
#include "support/session_text.h"
#include "support/signal_mask.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

// The fault to inject: the `fail_at`th call (from 1) fails with `error`.
struct Injection {
  int fail_at = 0;
  int error = 0;
  int calls = 0;
  // Or: the process is killed (SIGKILL) at the `kill_at`th call (from 1),
  // before it is made.
  int kill_at = 0;
  // Or: the calls named `name` whose numbers (from 1, among the calls of
  // that name) are in `failed` fail with `error`.
  std::string name;
  std::set<int> failed;
  int named = 0;
  std::vector<std::string> log;  // the calls made, by name
  std::set<int> files;           // descriptors of files read or written
};
Injection injection;

// Counts the call `name` and says whether it is the one to fail; errno is
// then set.
bool fails(const std::string& name) {
  injection.log.push_back(name);
  const bool by_name =
      name == injection.name && injection.failed.count(++injection.named) != 0;
  const int call = ++injection.calls;
  if (call == injection.kill_at) ::kill(::getpid(), SIGKILL);
  if (call != injection.fail_at && !by_name) return false;
  errno = injection.error;
  return true;
}

#define VARNEX_COUNTED(entry)                                            \
  calls.entry =                                                          \
      [](auto... args) -> decltype(host_system_calls().entry(args...)) { \
    if (fails(#entry)) return -1;                                        \
    return host_system_calls().entry(args...);                           \
  }

// Replaces every entry of the table with one that counts and can fail.
void count_every_call() {
  SystemCalls& calls = system_calls();
  calls.openat = [](int directory, const char* name, int flags,
                    mode_t mode) -> int {
    if (fails("openat")) return -1;
    const int fd = host_system_calls().openat(directory, name, flags, mode);
    // What was opened to be read or written, not only to be looked at.
    if (fd >= 0 && (flags & O_PATH) == 0 && (flags & O_DIRECTORY) == 0) {
      injection.files.insert(fd);
    }
    return fd;
  };
  calls.close = [](int fd) -> int {
    const bool file = injection.files.erase(fd) == 1;
    if (fails(file ? "close file" : "close")) {
      // Linux frees the descriptor whatever close reports.
      host_system_calls().close(fd);
      return -1;
    }
    return host_system_calls().close(fd);
  };
  VARNEX_COUNTED(fstat);
  VARNEX_COUNTED(fstatat);
  VARNEX_COUNTED(pread);
  VARNEX_COUNTED(write);
  VARNEX_COUNTED(fsync);
  VARNEX_COUNTED(readlinkat);
  VARNEX_COUNTED(renameat);
  VARNEX_COUNTED(exchangeat);
  VARNEX_COUNTED(unlinkat);
  VARNEX_COUNTED(fchmod);
  VARNEX_COUNTED(fchown);
  VARNEX_COUNTED(faccessat);
  VARNEX_COUNTED(getdents);
  VARNEX_COUNTED(getxattr);
}
#undef VARNEX_COUNTED

// Calls whose failure the layer gets past by design: closing a directory
// that was only looked at, giving an owner (kept where the host lets it), the
// swap that a rename stands in for, and removing the swapped-out old file,
// which is tried twice.
const std::set<std::string> kGotPast = {"close", "fchown", "exchangeat",
                                        "unlinkat"};

// The reason line for an injected error, as the messages show it.
std::string reason_for(int error) {
  switch (error) {
    case EIO:
      return "  Input/output error\n";
    case ENOSPC:
      return "  No space left on device\n";
    case EACCES:
      return "  Permission denied\n";
    default:
      return "  ?\n";
  }
}

// A failure a run may report: its words before and after the reason line,
// its status, and how many of the run's outputs are new by then.
struct Reported {
  std::string before_reason;
  std::string after_reason;
  int status;
  std::size_t outputs_done;
};

using Tree = std::map<std::string, std::string>;

// The session file of the door directory, as a Tree names it.
const std::string kSessionFile = "door/VARNEX.SES";

class SystemCallSweep : public testing::ScratchTest {
 protected:
  // The path of `name` in the test directory as the messages show it.
  std::string shown(const std::string& name) const {
    return (dir_ / name).string();
  }

  void TearDown() override {
    system_calls() = host_system_calls();
    ScratchTest::TearDown();
  }

  // The sample system: MAX.PRM, max/LASTUSER.BBS and door/, or door as a
  // link to nodes/door, so that the walk is taken past a link.
  void lay_out_system(bool door_is_link) {
    fs::create_directories(dir_ / "max");
    write("MAX.PRM",
          make_prm_image(sample_prm_fields(program_path("max") + "\\")));
    write("max/LASTUSER.BBS", file_bytes(sample_caller()));
    if (door_is_link) {
      fs::create_directories(dir_ / "nodes/door");
      fs::create_directory_symlink("nodes/door", dir_ / "door");
    } else {
      fs::create_directories(dir_ / "door");
    }
  }

  // Every regular file below the scratch directory, with its bytes.
  Tree tree() const {
    Tree files;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_symlink() && entry.is_regular_file()) {
        files[entry.path().lexically_relative(dir_).string()] =
            read(entry.path().lexically_relative(dir_).string());
      }
    }
    return files;
  }

  void restore(const Tree& files) {
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_symlink() && entry.is_regular_file() &&
          !files.count(entry.path().lexically_relative(dir_).string())) {
        fs::remove(entry.path());
      }
    }
    for (const auto& [name, bytes] : files) write(name, bytes);
  }

  static std::size_t open_descriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry :
         fs::directory_iterator("/proc/self/fd")) {
      ++count;
    }
    return count;
  }

  struct Result {
    int status;
    std::string out;
    std::string err;
  };

  Result run(const std::vector<std::string>& args) {
    std::vector<std::string_view> views{"varnex"};
    for (const std::string& arg : args) views.push_back(arg);
    testing::StringStream out;
    testing::StringStream err;
    testing::RecordingConsole console;
    testing::FixedClock clock{LocalTime{5, 3, 14, 3, 9}};
    RunEnvironment env{out, err, console, clock, host_file_system()};
    const int status = varnex::run(views, env);
    return {status, out.text(), err.text()};
  }

  // An -i run over an old EXITINFO.BBS and DORINFO1.DEF in a fresh sample
  // system, with the calls named `name` whose numbers are in `failed`
  // failed with `error`.
  Result run_over_old_files(const std::string& name,
                            const std::set<int>& failed, int error) {
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    lay_out_system(false);
    write("door/EXITINFO.BBS", "old EXITINFO.BBS");
    write("door/DORINFO1.DEF", "old DORINFO1.DEF");
    count_every_call();
    injection = {};
    injection.name = name;
    injection.failed = failed;
    injection.error = error;
    const Result result = run(
        {"-p" + program_path("MAX.PRM"), "-d" + program_path("door"), "-i"});
    system_calls() = host_system_calls();
    return result;
  }

  // Runs `args` once without a fault, then once per call and error with
  // that call failed, from the files `before`; `outputs` are the files the
  // run writes, in order, and `reported` what it may report. With `later`
  // (an -o run), each faulted run is followed by `later` run twice without
  // a fault, which must end where the run without a fault ended: the
  // record holds the door's changes once. The faulted -o run itself left
  // the record as it was or as the run without a fault wrote it (its first
  // output); `removed` are the files it removes once the record is written,
  // each with the words that say it could not be.
  void sweep(
      const std::vector<std::string>& args, const Tree& before,
      const std::vector<std::string>& outputs,
      const std::vector<Reported>& reported,
      const std::vector<std::pair<std::string, std::string>>& removed = {},
      const std::vector<std::string>& later = {}) {
    restore(before);
    count_every_call();
    injection = {};
    const Result clean = run(args);
    ASSERT_EQ(clean.status, 0) << clean.err;
    const Tree after = tree();
    const std::vector<std::string> calls = injection.log;
    ASSERT_GT(calls.size(), 10u);
    for (const int error : {EIO, ENOSPC, EACCES, EINTR}) {
      for (std::size_t k = 1; k <= calls.size(); ++k) {
        SCOPED_TRACE("call " + std::to_string(k) + " (" + calls[k - 1] +
                     ") failed with errno " + std::to_string(error));
        restore(before);
        const std::size_t descriptors = open_descriptors();
        const std::vector<int> blocked = testing::blocked_signals();
        injection = {};
        injection.fail_at = static_cast<int>(k);
        injection.error = error;
        const Result result = run(args);
        EXPECT_EQ(open_descriptors(), descriptors);
        // The signals held for a temporary file are let go on every path.
        EXPECT_EQ(testing::blocked_signals(), blocked);
        judge_faulted_run(result, clean, error, calls[k - 1], before, after,
                          outputs, reported, removed, !later.empty());
        if (later.empty()) continue;
        injection = {};
        run(later);
        run(later);
        EXPECT_EQ(tree(), after);
      }
    }
  }

  // What a run with one call failed must have reported and left.
  void judge_faulted_run(
      const Result& result, const Result& clean, int error,
      const std::string& call, const Tree& before, const Tree& after,
      const std::vector<std::string>& outputs,
      const std::vector<Reported>& reported,
      const std::vector<std::pair<std::string, std::string>>& removed,
      bool carries_back) {
    if (error == EINTR || kGotPast.count(call) != 0) {
      EXPECT_EQ(result.status, 0) << result.err;
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.out, clean.out);
      EXPECT_EQ(tree(), after);
      return;
    }
    const auto kept =
        std::find_if(removed.begin(), removed.end(), [&](const auto& file) {
          return result.err == file.second + reason_for(error);
        });
    if (kept != removed.end()) {
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.out, clean.out);
      const Tree files = tree();
      EXPECT_EQ(files.at(outputs.front()), after.at(outputs.front()));
      // A drop file that stays is as the door left it; the session stays
      // marked as being carried back, for the next -o to end.
      if (kept->first != kSessionFile) {
        EXPECT_EQ(files.at(kept->first), before.at(kept->first));
      }
      return;
    }
    const Reported* match = nullptr;
    for (const Reported& r : reported) {
      if (result.err == r.before_reason + reason_for(error) + r.after_reason) {
        match = &r;
      }
    }
    if (match == nullptr) {
      ADD_FAILURE() << "unexpected report: " << result.err;
      return;
    }
    EXPECT_EQ(result.status, match->status);
    if (carries_back) {
      // The record as it was, or, where only the flush of its directory
      // failed, as the run without a fault wrote it.
      const std::string record = tree().at(outputs.front());
      EXPECT_TRUE(record == before.at(outputs.front()) ||
                  record == after.at(outputs.front()));
      return;
    }
    // The files written before the failure are new, the rest as they
    // were; nothing else is there.
    Tree expected = before;
    for (std::size_t i = 0; i < match->outputs_done; ++i) {
      expected[outputs[i]] = after.at(outputs[i]);
    }
    EXPECT_EQ(tree(), expected);
  }
};

// The failures of an -i run that writes every drop file, in the order of
// its steps; `door` is the door directory as shown.
std::vector<Reported> to_exit_info_failures(const std::string& prm,
                                            const std::string& record,
                                            const std::string& door) {
  std::vector<Reported> reported = {
      {"Error: Unable to open " + prm + "\n", "", 255, 0},
      // The session file is looked for before the record is read.
      {"Error opening " + door + "/VARNEX.SES\n", "", 1, 0},
      {"Error opening " + record + "\n", "", 1, 0},
      {"ERROR: Unable to create " + door + "/EXITINFO.BBS!\n", "Aborting....\n",
       1, 0},
  };
  std::size_t done = 1;
  for (const char* name : {"DOOR.SYS", "DOOR32.SYS", "CHAIN.TXT",
                           "CALLINFO.BBS", "DORINFO1.DEF"}) {
    reported.push_back({"Error: Unable to create " + door + "/" + name + "!\n",
                        "", 255, done++});
  }
  // Written last, when every drop file is in place.
  reported.push_back(
      {"Error: Unable to create " + door + "/VARNEX.SES!\n", "", 255, done});
  return reported;
}

const std::vector<std::string> kDropFiles = {"EXITINFO.BBS", "DOOR.SYS",
                                             "DOOR32.SYS",   "CHAIN.TXT",
                                             "CALLINFO.BBS", "DORINFO1.DEF"};

TEST_F(SystemCallSweep, EveryCallOfAToExitInfoRun) {
  static const struct {
    const char* why;
    bool old_outputs;  // the drop files of a previous caller are there
    bool door_is_link;
  } cases[] = {
      {"replacing old drop files", true, false},
      {"making new drop files", false, false},
      {"through a door directory that is a link", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    lay_out_system(c.door_is_link);
    std::vector<std::string> outputs;
    for (const std::string& name : kDropFiles) {
      const std::string file = (fs::path("door") / name).string();
      if (c.old_outputs) write(file, "old " + name);
      outputs.push_back(c.door_is_link ? "nodes/door/" + name : file);
    }
    sweep({"-p" + program_path("MAX.PRM"), "-d" + program_path("door"), "-i",
           "-fDOOR.SYS,DOOR32.SYS,CHAIN.TXT,CALLINFO.BBS"},
          tree(), outputs,
          to_exit_info_failures(shown("MAX.PRM"),
                                shown("max") + "/LASTUSER.BBS", shown("door")));
  }
}

TEST_F(SystemCallSweep, EveryCallOfAToLastUserRun) {
  lay_out_system(false);
  const std::vector<std::string> args = {"-p" + program_path("MAX.PRM"),
                                         "-d" + program_path("door")};
  std::vector<std::string> with_files = args;
  with_files.push_back("-i");
  with_files.push_back("-fDOOR.SYS,CHAIN.TXT");
  ASSERT_EQ(run(with_files).status, 0);
  // A door that changed the minutes left, at offset 387 of EXITINFO.BBS.
  std::string exit_info = read("door/EXITINFO.BBS");
  exit_info[387] = 99;
  write("door/EXITINFO.BBS", exit_info);
  std::vector<std::string> back = args;
  back.push_back("-o");
  back.push_back("-fDOOR.SYS,CHAIN.TXT");
  const std::string record = shown("max") + "/LASTUSER.BBS";
  const std::string door = shown("door");
  sweep(back, tree(), {"max/LASTUSER.BBS"},
        {
            {"Error: Unable to open " + shown("MAX.PRM") + "\n", "", 255, 0},
            {"Error opening " + door + "/VARNEX.SES\n", "", 1, 0},
            {"Error opening " + door + "/VARNEX.LCK\n", "", 1, 0},
            {"Error opening " + door + "/EXITINFO.BBS\n", "", 1, 0},
            {"Error opening " + record + "\n", "", 1, 0},
            {"Error opening " + door + "/DOOR.SYS\n", "", 1, 0},
            {"Error opening " + door + "/CHAIN.TXT\n", "", 1, 0},
            // The names beside each drop file, looked at for a door's
            // rewrite under another case.
            {"Error opening " + door + "/DORINFO1.DEF\n", "", 1, 0},
            // The session, marked before the record is written.
            {"Error: Unable to create " + door + "/VARNEX.SES!\n",
             "  nothing was carried back: run -o again once this is mended\n",
             1, 0},
        },
        {{"door/EXITINFO.BBS",
          "Error: Unable to remove " + door + "/EXITINFO.BBS\n"},
         {"door/DOOR.SYS", "Error: Unable to remove " + door + "/DOOR.SYS\n"},
         {"door/CHAIN.TXT", "Error: Unable to remove " + door + "/CHAIN.TXT\n"},
         {"door/DORINFO1.DEF",
          "Error: Unable to remove " + door + "/DORINFO1.DEF\n"},
         {kSessionFile, "Error: Unable to remove " + door + "/VARNEX.SES\n"}},
        back);
}

// An -o run killed before any one of its calls, by a signal no handler
// sees (as a power loss would stop it, as far as the files go): two later
// -o runs end where a run without the stop ended, the door's changes in
// the record once. What the killed run left under a temporary name stays
// (no run reads it), and is all that differs.
TEST_F(SystemCallSweep, AToLastUserRunKilledAtAnyCallIsCarriedBackOnce) {
  lay_out_system(false);
  const std::vector<std::string> to_exit_info = {"-p" + program_path("MAX.PRM"),
                                                 "-d" + program_path("door"),
                                                 "-i", "-fDOOR.SYS,CHAIN.TXT"};
  ASSERT_EQ(run(to_exit_info).status, 0);
  // A door that gave 30 minutes, DOOR.SYS line 42, which -o adds to the
  // minutes left: carried twice, they would show.
  std::string door_sys = read("door/DOOR.SYS");
  std::size_t line_42 = 0;
  for (int line = 1; line < 42; ++line) {
    line_42 = door_sys.find("\r\n", line_42) + 2;
  }
  door_sys.replace(line_42, door_sys.find("\r\n", line_42) - line_42, "30");
  write("door/DOOR.SYS", door_sys);
  const std::vector<std::string> back = {"-p" + program_path("MAX.PRM"),
                                         "-d" + program_path("door"), "-o"};
  const Tree before = tree();
  count_every_call();
  injection = {};
  ASSERT_EQ(run(back).status, 0);
  system_calls() = host_system_calls();
  const Tree after = tree();
  const std::size_t calls = injection.log.size();
  for (std::size_t k = 1; k <= calls; ++k) {
    SCOPED_TRACE("killed at call " + std::to_string(k) + " (" +
                 injection.log[k - 1] + ")");
    restore(before);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      count_every_call();
      injection = {};
      injection.kill_at = static_cast<int>(k);
      run(back);
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    run(back);
    run(back);
    Tree left = tree();
    for (auto file = left.begin(); file != left.end();) {
      file = file->first.find(".~") != std::string::npos ? left.erase(file)
                                                         : std::next(file);
    }
    EXPECT_EQ(left, after);
  }
}

// Every system call of a real -r run, failed in turn, then -o run twice
// without a fault. The door, a script that gives the caller 30 minutes
// (DOOR.SYS line 42, which -o adds to the minutes left), runs unless the
// fault stops -i or the lock first. The record ends with the door's
// minutes once, or, where the door never ran, as it was: never twice.
TEST_F(SystemCallSweep, EveryCallOfARunDoorsWayBack) {
  lay_out_system(false);
  write("door.sh", "#!/bin/sh\nsed -i '42s/^[0-9-]*/30/' " +
                       (dir_ / "door/DOOR.SYS").string() + "\n");
  fs::permissions(dir_ / "door.sh", fs::perms::owner_all,
                  fs::perm_options::add);
  const std::vector<std::string> common = {"-p" + program_path("MAX.PRM"),
                                           "-d" + program_path("door")};
  std::vector<std::string> door_run = common;
  door_run.insert(door_run.end(), {"-q", "-r", "-fDOOR.SYS", "--",
                                   (dir_ / "door.sh").string()});
  std::vector<std::string> back = common;
  back.insert(back.end(), {"-q", "-o"});
  const Tree before = tree();
  count_every_call();
  injection = {};
  const Result clean = run(door_run);
  ASSERT_EQ(clean.status, 0) << clean.err;
  system_calls() = host_system_calls();
  const Tree after = tree();
  const std::string untouched = before.at("max/LASTUSER.BBS");
  const std::string once = after.at("max/LASTUSER.BBS");
  ASSERT_NE(once, untouched);
  const std::vector<std::string> calls = injection.log;
  for (const int error : {EIO, ENOSPC}) {
    for (std::size_t k = 1; k <= calls.size(); ++k) {
      SCOPED_TRACE("call " + std::to_string(k) + " (" + calls[k - 1] +
                   ") failed with errno " + std::to_string(error));
      restore(before);
      count_every_call();
      injection = {};
      injection.fail_at = static_cast<int>(k);
      injection.error = error;
      run(door_run);
      system_calls() = host_system_calls();
      run(back);
      run(back);
      const std::string record = read("max/LASTUSER.BBS");
      EXPECT_TRUE(record == once || record == untouched);
    }
  }
}

// The most bytes one pread returns, for the test below (0: no limit).
std::size_t pread_limit = 0;

// A file is read whole however few bytes each read returns, as on a network
// file system; a read that ends where the file ended when it was opened is
// its last, with no read after it only to find the end.
TEST_F(SystemCallSweep, AFileReadInPartsIsReadWholeAndItsEndNotAskedAgain) {
  static const struct {
    std::size_t limit;
    std::size_t size;
    long reads;
  } cases[] = {
      {0, 837, 1},    // one read, short of the buffer: the end
      {0, 0, 1},      // an empty file: the first read finds nothing
      {100, 837, 9},  // eight parts of 100 and the last 37 bytes
      {100, 800, 8},  // the eighth part, short of the buffer, at the end
      {1, 3, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.size << " bytes, at most " << c.limit << " a read");
    std::string bytes(c.size, 'x');
    for (std::size_t i = 0; i < c.size; ++i) {
      bytes[i] = static_cast<char>('a' + i % 26);
    }
    write("FILE", bytes);
    count_every_call();
    injection = {};
    pread_limit = c.limit;
    system_calls().pread = [](int fd, void* buffer, size_t size,
                              off_t offset) -> ssize_t {
      injection.log.push_back("pread");
      if (pread_limit != 0) size = std::min(size, pread_limit);
      return host_system_calls().pread(fd, buffer, size, offset);
    };
    std::vector<std::uint8_t> got;
    const bool read =
        read_whole_file(host_file_system(), program_path("FILE"), &got).ok();
    system_calls() = host_system_calls();
    EXPECT_TRUE(read);
    EXPECT_EQ(std::string(got.begin(), got.end()), bytes);
    EXPECT_EQ(std::count(injection.log.begin(), injection.log.end(), "pread"),
              c.reads);
  }
}

// Set by the test below: the door directory, moved aside, and what is put
// in its place once the first file is in it.
bool replace_door = false;
std::string door_path;
std::string moved_door;
std::string other_door;

// Once a run has put its first drop file in place, its door directory is
// moved away and a link put in its place, to a directory the user may write
// as well: the later files go into neither, and the run says why.
TEST_F(SystemCallSweep, ADoorDirectoryReplacedByALinkDuringARunTakesNoFile) {
  lay_out_system(false);
  fs::create_directories(dir_ / "other");
  door_path = (dir_ / "door").string();
  moved_door = (dir_ / "judged").string();
  other_door = (dir_ / "other").string();
  replace_door = true;
  system_calls().renameat = [](int from_directory, const char* from,
                               int to_directory, const char* to) -> int {
    const int result =
        host_system_calls().renameat(from_directory, from, to_directory, to);
    if (replace_door) {
      replace_door = false;
      fs::rename(door_path, moved_door);
      fs::create_directory_symlink(other_door, door_path);
    }
    return result;
  };
  const Result result =
      run({"-p" + program_path("MAX.PRM"), "-d" + program_path("door"), "-i",
           "-fDOOR.SYS,CHAIN.TXT"});
  system_calls() = host_system_calls();
  EXPECT_EQ(result.status, 255);
  EXPECT_EQ(result.err,
            "Error: Unable to create " + shown("door") +
                "/DOOR.SYS!\n  directory replaced during the run\n");
  EXPECT_EQ(entries("judged"), std::vector<std::string>{"EXITINFO.BBS"});
  EXPECT_EQ(entries("other"), std::vector<std::string>{});
}

// The old file, swapped out under the temporary name when the new one took
// its place, holds the previous caller's data: a removal that fails is
// tried again, and one that fails again is reported with the status of a
// failed write of that file, the new file staying in place.
TEST_F(SystemCallSweep, ASwappedOutFileThatCannotBeRemovedIsReported) {
  static const struct {
    const char* why;
    std::set<int> failed;  // which removals fail, from the first of the run
    const char* left;      // the file whose old copy stays, if any
    int status;
  } cases[] = {
      {"the first try fails, the second removes it", {1}, nullptr, 0},
      {"both tries for EXITINFO.BBS fail", {1, 2}, "EXITINFO.BBS", 1},
      {"both tries for DORINFO1.DEF fail", {2, 3}, "DORINFO1.DEF", 255},
  };
  char process[24];
  std::snprintf(process, sizeof process, "%lx",
                static_cast<unsigned long>(::getpid()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    const Result result = run_over_old_files("unlinkat", c.failed, EIO);
    EXPECT_EQ(result.status, c.status);
    std::vector<std::string> expected_entries = {"DORINFO1.DEF",
                                                 "EXITINFO.BBS"};
    // The session file is written only by a run that wrote every drop file.
    if (c.status == 0) expected_entries.push_back("VARNEX.SES");
    if (c.left == nullptr) {
      EXPECT_EQ(result.err, "");
    } else {
      const std::string left = std::string(c.left) + ".~" + process + "-0";
      EXPECT_EQ(result.err, "Error: Unable to remove " + shown("door") + "/" +
                                left + "\n  Input/output error\n");
      EXPECT_EQ(read("door/" + left), std::string("old ") + c.left);
      EXPECT_NE(read(std::string("door/") + c.left),
                std::string("old ") + c.left);
      expected_entries.push_back(left);
      std::sort(expected_entries.begin(), expected_entries.end());
    }
    EXPECT_EQ(entries("door"), expected_entries);
  }
}

// A file system that keeps no modes (FAT through FUSE) refuses fchmod; the
// replacement goes on without the bits. Any other failure stops it.
TEST_F(SystemCallSweep, AFileSystemWithoutModesDoesNotStopTheWrite) {
  static const struct {
    int error;
    int status;
  } cases[] = {
      {ENOSYS, 0},
      {ENOTSUP, 0},
      {EOPNOTSUPP, 0},
      {EIO, 1},  // EXITINFO.BBS, the first file given its bits
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.error);
    const Result result = run_over_old_files("fchmod", {1, 2}, c.error);
    EXPECT_EQ(result.status, c.status) << result.err;
    EXPECT_EQ(read("door/EXITINFO.BBS") == "old EXITINFO.BBS", c.status != 0);
    // The session file is written only by a run that wrote every drop file.
    std::vector<std::string> expected = {"DORINFO1.DEF", "EXITINFO.BBS"};
    if (c.status == 0) expected.push_back("VARNEX.SES");
    EXPECT_EQ(entries("door"), expected);
  }
}

}  // namespace
}  // namespace varnex
