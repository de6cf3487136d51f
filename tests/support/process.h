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
};

ProcessResult run_process(const std::vector<std::string>& argv,
                          const ProcessOptions& options = {});

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_PROCESS_H_
