#include "support/process.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pty.h>
#include <pwd.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace varnex::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The exit status with which the process between a background run and the
// test says that the run was stopped.
constexpr int kStoppedStatus = 124;

int milliseconds_until(Clock::time_point deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

// Reads what the descriptors give until each reaches its end or the
// deadline passes; every descriptor is closed.
void drain(std::vector<std::pair<int, std::string*>> sources,
           Clock::time_point deadline) {
  while (!sources.empty()) {
    std::vector<pollfd> polls;
    for (const auto& source : sources)
      polls.push_back({source.first, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), milliseconds_until(deadline)) <= 0) {
      for (const auto& source : sources) ::close(source.first);
      return;
    }
    for (std::size_t i = sources.size(); i-- > 0;) {
      if (polls[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(sources[i].first, buffer, sizeof buffer);
      if (got > 0) {
        sources[i].second->append(buffer, static_cast<std::size_t>(got));
      } else if (!(got < 0 && errno == EINTR)) {
        ::close(sources[i].first);
        sources.erase(sources.begin() + static_cast<long>(i));
      }
    }
  }
}

// Waits for `pid` until the deadline, then kills its process group and
// reaps it.
void wait_until(pid_t pid, Clock::time_point deadline, ProcessResult* result) {
  int wait_status = 0;
  for (;;) {
    const pid_t got = ::waitpid(pid, &wait_status, WNOHANG);
    if (got == pid) break;
    if (got < 0 && errno != EINTR) return;
    if (Clock::now() >= deadline) {
      result->timed_out = true;
      ::kill(-pid, SIGKILL);
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      break;
    }
    ::poll(nullptr, 0, 5);
  }
  result->status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  result->signal = WIFSIGNALED(wait_status) ? WTERMSIG(wait_status) : 0;
}

// In the child of a background run: the terminal stops background writers;
// the program runs in a process group of its own, and this process reports
// how it ended, or kills it and says so when it stops.
void run_in_background(const std::vector<char*>& args) {
  termios modes;
  if (::tcgetattr(0, &modes) == 0) {
    modes.c_lflag |= TOSTOP;
    ::tcsetattr(0, TCSANOW, &modes);
  }
  const pid_t program = ::fork();
  if (program == 0) {
    ::setpgid(0, 0);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::setpgid(program, program);
  int wait_status = 0;
  if (::waitpid(program, &wait_status, WUNTRACED) != program) ::_exit(126);
  if (WIFSTOPPED(wait_status)) {
    ::kill(program, SIGKILL);
    ::_exit(kStoppedStatus);
  }
  ::_exit(WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 126);
}

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv,
                          const ProcessOptions& options) {
  // The account's ids and groups, looked up before the fork.
  uid_t user = 0;
  gid_t group = 0;
  std::vector<gid_t> groups(64);
  const bool as_account = !options.account.empty() && ::geteuid() == 0;
  if (as_account) {
    const passwd* entry = ::getpwnam(options.account.c_str());
    if (entry == nullptr) return {};
    user = entry->pw_uid;
    group = entry->pw_gid;
    int count = static_cast<int>(groups.size());
    if (::getgrouplist(options.account.c_str(), group, groups.data(), &count) <
        0) {
      return {};
    }
    groups.resize(static_cast<std::size_t>(count));
  }
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
  if (options.out_reader_gone) {
    ::close(out_pipe[0]);
    out_pipe[0] = -1;
  }
  int master = -1;
  int slave = -1;
  if (options.with_terminal &&
      ::openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) {
    return {};
  }
  const pid_t pid = ::fork();
  if (pid == 0) {
    // A new session has no controlling terminal until one is given.
    ::setsid();
    if (options.with_terminal) {
      ::ioctl(slave, TIOCSCTTY, 0);
      ::close(master);
      ::dup2(slave, 0);
      ::close(slave);
    } else {
      const int null = ::open("/dev/null", O_RDONLY);
      ::dup2(null, 0);
    }
    ::dup2(out_pipe[1], 1);
    ::dup2(err_pipe[1], 2);
    if (out_pipe[0] >= 0) ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    // The test ignores SIGPIPE; the program starts with the default.
    ::signal(SIGPIPE, SIG_DFL);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) {
      ::_exit(126);
    }
    if (options.as_unprivileged_user && ::geteuid() == 0 &&
        (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(125);
    }
    if (as_account && (::setgroups(groups.size(), groups.data()) != 0 ||
                       ::setgid(group) != 0 || ::setuid(user) != 0)) {
      ::_exit(125);
    }
    if (options.umask >= 0) ::umask(static_cast<mode_t>(options.umask));
    if (options.file_size_limit >= 0) {
      // The program itself must see that a write went past the limit.
      ::signal(SIGXFSZ, SIG_DFL);
      const rlim_t limit = static_cast<rlim_t>(options.file_size_limit);
      const struct rlimit rl = {limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    for (const std::string& change : options.environment) {
      const std::size_t equals = change.find('=');
      if (equals == std::string::npos) {
        ::unsetenv(change.c_str());
      } else {
        ::setenv(change.substr(0, equals).c_str(),
                 change.substr(equals + 1).c_str(), 1);
      }
    }
    if (options.open_files_limit >= 0) {
      const rlim_t limit = static_cast<rlim_t>(options.open_files_limit);
      const struct rlimit rl = {limit, limit};
      ::setrlimit(RLIMIT_NOFILE, &rl);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv)
      args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    if (options.with_terminal && options.in_background) run_in_background(args);
    if (options.closed_descriptor >= 0) ::close(options.closed_descriptor);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  const Clock::time_point deadline =
      Clock::now() + std::chrono::seconds(options.time_limit_seconds);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  ProcessResult result;
  std::vector<std::pair<int, std::string*>> sources = {
      {err_pipe[0], &result.err}};
  if (out_pipe[0] >= 0) sources.push_back({out_pipe[0], &result.out});
  drain(sources, deadline);
  wait_until(pid, deadline, &result);
  if (options.with_terminal) {
    ::close(slave);
    // With the child gone the terminal's last output can still be read;
    // then the master reports an error (EIO), which ends the drain.
    drain({{master, &result.tty}}, Clock::now() + std::chrono::seconds(2));
  }
  if (options.in_background && result.status == kStoppedStatus) {
    result.stopped = true;
  }
  return result;
}

namespace {

// The child's side of start_process: a session of its own, the streams,
// the directory, then the program.
[[noreturn]] void become_program(const std::vector<std::string>& argv,
                                 const std::string& directory,
                                 const std::string& out_path,
                                 const std::string& err_path) {
  ::setsid();
  const int null = ::open("/dev/null", O_RDONLY);
  const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (null < 0 || out < 0 || err < 0 || ::chdir(directory.c_str()) != 0) {
    ::_exit(126);
  }
  ::dup2(null, 0);
  ::dup2(out, 1);
  ::dup2(err, 2);
  std::vector<char*> args;
  for (const std::string& arg : argv)
    args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

}  // namespace

int start_process(const std::vector<std::string>& argv,
                  const std::string& directory, const std::string& out_path,
                  const std::string& err_path) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  become_program(argv, directory, out_path, err_path);
}

int start_process_signalled(const std::vector<std::string>& argv,
                            const std::string& directory,
                            const std::string& out_path,
                            const std::string& err_path,
                            const std::function<bool()>& ready, int number) {
  const pid_t pid = ::fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    ::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    become_program(argv, directory, out_path, err_path);
  }
  // The first stop is the one after execv.
  int wait_status = 0;
  if (::waitpid(pid, &wait_status, 0) != pid || !WIFSTOPPED(wait_status) ||
      ::ptrace(PTRACE_SETOPTIONS, pid, nullptr,
               PTRACE_O_TRACESYSGOOD | PTRACE_O_TRACEEXEC |
                   PTRACE_O_EXITKILL) != 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &wait_status, 0);
    return -1;
  }
  constexpr int kSystemCallStop = SIGTRAP | 0x80;
  long to_deliver = 0;
  for (;;) {
    if (::ptrace(PTRACE_SYSCALL, pid, nullptr, to_deliver) != 0 ||
        ::waitpid(pid, &wait_status, 0) != pid) {
      ::kill(pid, SIGKILL);
      ::waitpid(pid, &wait_status, 0);
      return -1;
    }
    if (!WIFSTOPPED(wait_status)) return 0;  // ended first
    to_deliver = 0;
    // An event (a runtime that starts the program again) is no signal.
    if ((wait_status >> 16) != 0) continue;
    if (WSTOPSIG(wait_status) != kSystemCallStop) {
      // A signal of the program's own, passed on.
      to_deliver = WSTOPSIG(wait_status);
      continue;
    }
    __ptrace_syscall_info call = {};
    if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof call, &call) <= 0 ||
        call.op != PTRACE_SYSCALL_INFO_ENTRY || !ready()) {
      continue;
    }
    // Queued while the program is stopped: it meets the signal as it goes
    // on, no longer traced.
    ::kill(pid, number);
    ::ptrace(PTRACE_DETACH, pid, nullptr, nullptr);
    return pid;
  }
}

ProcessResult wait_process_result(int pid, int time_limit_seconds) {
  ProcessResult result;
  wait_until(pid, Clock::now() + std::chrono::seconds(time_limit_seconds),
             &result);
  return result;
}

int wait_process(int pid) {
  int wait_status = 0;
  if (::waitpid(pid, &wait_status, 0) != pid) return -1;
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace varnex::testing
