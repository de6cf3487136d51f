#include "support/process.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace varnex::testing {
namespace {

// Reads what the descriptors give until each reaches its end.
void drain(std::vector<std::pair<int, std::string*>> sources) {
  while (!sources.empty()) {
    std::vector<pollfd> polls;
    for (const auto& source : sources) polls.push_back({source.first, POLLIN, 0});
    if (::poll(polls.data(), polls.size(), 10000) <= 0) return;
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

}  // namespace

ProcessResult run_process(const std::vector<std::string>& argv,
                          const ProcessOptions& options) {
  int out_pipe[2];
  int err_pipe[2];
  if (::pipe(out_pipe) != 0 || ::pipe(err_pipe) != 0) return {};
  int master = -1;
  int slave = -1;
  if (options.with_terminal && ::openpty(&master, &slave, nullptr, nullptr,
                                         nullptr) != 0) {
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
    ::close(out_pipe[0]);
    ::close(err_pipe[0]);
    if (!options.directory.empty() && ::chdir(options.directory.c_str()) != 0) {
      ::_exit(126);
    }
    if (options.as_unprivileged_user && ::geteuid() == 0 &&
        (::setgid(65534) != 0 || ::setuid(65534) != 0)) {
      ::_exit(125);
    }
    if (options.file_size_limit >= 0) {
      ::signal(SIGXFSZ, SIG_IGN);
      const rlim_t limit = static_cast<rlim_t>(options.file_size_limit);
      const struct rlimit rl = {limit, limit};
      ::setrlimit(RLIMIT_FSIZE, &rl);
    }
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    ::execv(args[0], args.data());
    ::_exit(127);
  }
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  ProcessResult result;
  std::vector<std::pair<int, std::string*>> sources = {
      {out_pipe[0], &result.out}, {err_pipe[0], &result.err}};
  drain(sources);
  int wait_status = 0;
  ::waitpid(pid, &wait_status, 0);
  if (options.with_terminal) {
    ::close(slave);
    // With the child gone the terminal's last output can still be read;
    // then the master reports an error (EIO), which ends the drain.
    drain({{master, &result.tty}});
  }
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
  return result;
}

int start_process(const std::vector<std::string>& argv,
                  const std::string& directory, const std::string& out_path,
                  const std::string& err_path) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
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
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  ::execv(args[0], args.data());
  ::_exit(127);
}

int wait_process(int pid) {
  int wait_status = 0;
  if (::waitpid(pid, &wait_status, 0) != pid) return -1;
  return WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
}

}  // namespace varnex::testing
