// POSIX side of running a door. The session's signals are blocked from
// the start of the session to its end and taken with sigtimedwait, so no
// handler runs and the door inherits no setting of ours: its mask is put
// back as it was before the session, and the dispositions this process
// ignores (SIGPIPE, SIGXFSZ) are the defaults again in the door.
//
// On Linux this process is the subreaper of the door's descendants while
// the door runs, so that those left behind in the door's group when the
// door ends are this process's to wait for.
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#include <sys/syscall.h>
#endif

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/door_process.h"
#include "platform/owned.h"
#include "platform/path_text.h"
#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"

namespace varnex {

struct DoorSessionSignals::State {
  sigset_t session;  // the signals held for the session
  sigset_t before;   // the mask from before it
};

namespace {

// How long the door's group has between the steps that end it.
constexpr std::int64_t kGraceMilliseconds = 5000;
// The longest one wait lasts before the clock is read again.
constexpr std::int64_t kLongestWait = 200;
// The status of a child that could not start the door.
constexpr int kNotStartedStatus = 127;

sigset_t session_signals() {
  sigset_t set;
  ::sigemptyset(&set);
  for (const int number : {SIGHUP, SIGTERM, SIGINT, SIGQUIT, SIGCHLD}) {
    ::sigaddset(&set, number);
  }
  return set;
}

// The controlling terminal, when this process's group holds it in the
// foreground: the door gets it while it runs.
struct Terminal {
  UniqueFd fd;
  bool ours = false;

  Terminal() {
    fd.reset(::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC));
    ours = fd.valid() && ::tcgetpgrp(fd.get()) == ::getpgrp();
  }

  // Gives the terminal to the group `group`, SIGTTOU held: a group in
  // the background may take it only so.
  void give(pid_t group) const {
    if (!ours) return;
    sigset_t ttou;
    sigset_t before;
    ::sigemptyset(&ttou);
    ::sigaddset(&ttou, SIGTTOU);
    ::sigprocmask(SIG_BLOCK, &ttou, &before);
    ::tcsetpgrp(fd.get(), group);
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
  }
};

// In the child, before the door's program is loaded: only the standard
// streams and the connection handle stay open in the door.
void keep_only_inherited(const DoorCommand& command) {
#if defined(__linux__) && defined(SYS_close_range)
  constexpr unsigned kCloseRangeCloexec = 1u << 2;
  const bool all = ::syscall(SYS_close_range, 3u, ~0u, kCloseRangeCloexec) == 0;
#else
  const bool all = false;
#endif
  if (!all) {
    const long last = std::min(::sysconf(_SC_OPEN_MAX), 65536L);
    for (int fd = 3; fd < last; ++fd) ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  if (command.inherited_handle && *command.inherited_handle <= 0x7FFFFFFFu) {
    ::fcntl(static_cast<int>(*command.inherited_handle), F_SETFD, 0);
  }
}

// Where the program may be, as execvp looks for it: the name itself when
// it holds a "/", otherwise in each directory of PATH (by default /bin and
// /usr/bin), an empty one standing for the current directory.
std::vector<std::string> program_candidates(const std::string& name) {
  if (name.empty() || name.find('/') != std::string::npos) return {name};
  const char* path = ::getenv("PATH");
  std::string_view directories = path != nullptr ? path : "/bin:/usr/bin";
  std::vector<std::string> candidates;
  for (;;) {
    const std::size_t colon = directories.find(':');
    std::string candidate(directories.substr(0, colon));
    if (candidate.empty()) candidate.push_back('.');
    candidate.push_back('/');
    candidate.append(name);
    candidates.push_back(std::move(candidate));
    if (colon == std::string_view::npos) break;
    directories.remove_prefix(colon + 1);
  }
  return candidates;
}

// Loads the first candidate that is a program. Unlike execvp, a file that
// is no program is not handed to a shell: "Exec format error". Returns the
// error that stopped the search; a candidate that is not there, or that
// may not be run, lets the search go on, as execvp does.
int exec_first(const std::vector<const char*>& candidates, char* const* argv) {
  int error = ENOENT;
  bool denied = false;
  for (const char* candidate : candidates) {
    ::execv(candidate, argv);
    error = errno;
    if (error == EACCES) {
      denied = true;
    } else if (error != ENOENT && error != ENOTDIR && error != ELOOP &&
               error != ENAMETOOLONG) {
      return error;
    }
  }
  return denied ? EACCES : error;
}

// The child's part: its own group, the terminal, the door's settings, the
// program. Only calls that are safe after fork.
[[noreturn]] void start_in_child(const DoorCommand& command,
                                 const std::vector<const char*>& candidates,
                                 char* const* argv, const char* directory,
                                 const Terminal& terminal,
                                 const sigset_t& before, int report) {
  ::setpgid(0, 0);
  terminal.give(::getpid());
  struct sigaction by_default = {};
  by_default.sa_handler = SIG_DFL;
  ::sigaction(SIGPIPE, &by_default, nullptr);
  ::sigaction(SIGXFSZ, &by_default, nullptr);
  ::sigprocmask(SIG_SETMASK, &before, nullptr);
  int error = 0;
  if (directory != nullptr && ::chdir(directory) != 0) {
    error = errno;
  } else {
    keep_only_inherited(command);
    error = exec_first(candidates, argv);
  }
  // The parent learns why; the pipe closes on a successful exec instead.
  const ssize_t written = ::write(report, &error, sizeof error);
  (void)written;
  ::_exit(kNotStartedStatus);
}

bool group_left(pid_t group) {
  return ::kill(-group, 0) != 0 && errno == ESRCH;
}

// Waits for the door's end and what is left of its group, passing on the
// hang-ups and terminations this process gets and ending the group at its
// time limit, or once the door is gone.
void wait_for_door(pid_t door, std::int64_t limit, SteadyClock& clock,
                   const sigset_t& session, DoorResult* result) {
  const std::int64_t start = clock.milliseconds();
  bool door_done = false;
  bool timed_out = false;
  int step = 0;  // the steps sent: 1 hang-up, 2 termination, 3 kill
  std::int64_t next_step = 0;
  int status = 0;
  for (;;) {
    for (pid_t ended; (ended = ::waitpid(-door, &status, WNOHANG)) > 0;) {
      if (ended != door) continue;
      door_done = true;
      if (WIFSIGNALED(status)) {
        result->end = DoorEnd::kSignalled;
        result->code = static_cast<std::uint32_t>(WTERMSIG(status));
      } else {
        result->end = DoorEnd::kExited;
        result->code = static_cast<std::uint32_t>(WEXITSTATUS(status));
      }
    }
    if (door_done && group_left(door)) break;
    const std::int64_t now = clock.milliseconds();
    const bool past_limit = limit > 0 && now - start >= limit;
    if (step == 0 && (door_done || past_limit)) {
      timed_out = !door_done;
      step = 1;
      next_step = now + kGraceMilliseconds;
      ::kill(-door, SIGHUP);
    } else if (step > 0 && step < 3 && now >= next_step) {
      ++step;
      next_step = now + kGraceMilliseconds;
      ::kill(-door, step == 2 ? SIGTERM : SIGKILL);
    }
    std::int64_t wait = kLongestWait;
    if (step == 0 && limit > 0) wait = std::min(wait, start + limit - now);
    if (step > 0 && step < 3) wait = std::min(wait, next_step - now);
    wait = std::max<std::int64_t>(wait, 1);
    const struct timespec timeout = {static_cast<time_t>(wait / 1000),
                                     static_cast<long>(wait % 1000) * 1000000};
    const int got = ::sigtimedwait(&session, nullptr, &timeout);
    if (got == SIGHUP || got == SIGTERM) ::kill(-door, got);
  }
  if (timed_out) result->end = DoorEnd::kTimedOut;
}

}  // namespace

DoorSessionSignals::DoorSessionSignals() : state_(new State) {
  state_->session = session_signals();
  ::sigprocmask(SIG_BLOCK, &state_->session, &state_->before);
}

DoorSessionSignals::~DoorSessionSignals() {
  // What came after the door and -o is dropped: the session's status is
  // -o's, not a signal's.
  const struct timespec none = {0, 0};
  while (::sigtimedwait(&state_->session, nullptr, &none) > 0) {
  }
  ::sigprocmask(SIG_SETMASK, &state_->before, nullptr);
}

bool DoorSessionSignals::termination_came() {
  sigset_t ending;
  ::sigemptyset(&ending);
  ::sigaddset(&ending, SIGHUP);
  ::sigaddset(&ending, SIGTERM);
  const struct timespec none = {0, 0};
  bool came = false;
  while (::sigtimedwait(&ending, nullptr, &none) > 0) came = true;
  return came;
}

void run_door(const DoorCommand& command, SteadyClock& clock,
              DoorSessionSignals& signals, DoorResult* result) {
  // Everything the child needs is made before the fork.
  std::vector<std::string> words(command.argv.begin(), command.argv.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::vector<std::string> found = program_candidates(words.front());
  std::vector<const char*> candidates;
  for (const std::string& candidate : found) {
    candidates.push_back(candidate.c_str());
  }
  std::string directory;
  if (command.directory)
    directory = PathText(*command.directory, '\\', '/').c_str();
  const Terminal terminal;
  int report[2];
  if (::pipe2(report, O_CLOEXEC) != 0) {
    *result = {DoorEnd::kNotStarted, 0, errno_fault()};
    return;
  }
  UniqueFd reading(report[0]);
  UniqueFd writing(report[1]);
#if defined(__linux__)
  ::prctl(PR_SET_CHILD_SUBREAPER, 1);
#endif
  const pid_t door = ::fork();
  if (door == 0) {
    start_in_child(command, candidates, argv.data(),
                   command.directory ? directory.c_str() : nullptr, terminal,
                   signals.state().before, report[1]);
  }
  writing.reset();
  if (door < 0) {
    *result = {DoorEnd::kNotStarted, 0, errno_fault()};
  } else {
    // Both sides set the group and hand the terminal over, so that neither
    // order of the two can leave the door in the background.
    ::setpgid(door, door);
    terminal.give(door);
    int error = 0;
    const ssize_t got = interrupted_again(
        ::read, reading.get(), static_cast<void*>(&error), sizeof error);
    if (got == static_cast<ssize_t>(sizeof error)) {
      int status = 0;
      interrupted_again(::waitpid, door, &status, 0);
      *result = {DoorEnd::kNotStarted, 0, fault_from_errno(error)};
    } else {
      wait_for_door(door, command.limit_milliseconds, clock,
                    signals.state().session, result);
    }
    terminal.give(::getpgrp());
  }
#if defined(__linux__)
  ::prctl(PR_SET_CHILD_SUBREAPER, 0);
#endif
}

}  // namespace varnex
