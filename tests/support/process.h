// Runs the built program as a process (POSIX): its streams, its exit
// status, and what it showed on its terminal.
#ifndef VARNEX_TESTS_SUPPORT_PROCESS_H_
#define VARNEX_TESTS_SUPPORT_PROCESS_H_

#include <string>
#include <vector>

namespace varnex::testing {

struct ProcessResult {
  int status = -1;     // the exit status, or -1 when killed by a signal
  std::string out;     // standard output
  std::string err;     // standard error
  std::string tty;     // what reached the controlling terminal
};

struct ProcessOptions {
  std::string directory;       // working directory; empty: the test's own
  bool with_terminal = false;  // a pseudo-terminal as controlling terminal
  long file_size_limit = -1;   // RLIMIT_FSIZE in bytes, SIGXFSZ ignored
  // Runs as the user "nobody" when the test runs as root, so that a
  // directory's permission bits bind the program as they bind a sysop.
  bool as_unprivileged_user = false;
};

ProcessResult run_process(const std::vector<std::string>& argv,
                          const ProcessOptions& options = {});

// Starts the program in `directory` with standard output and standard
// error going to the files `out_path` and `err_path`, without waiting.
// Returns the process id, or -1.
int start_process(const std::vector<std::string>& argv,
                  const std::string& directory, const std::string& out_path,
                  const std::string& err_path);

// Waits for a started process; returns its exit status or -1.
int wait_process(int pid);

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_PROCESS_H_
