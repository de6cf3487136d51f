// Runs the built program as a process (POSIX): its streams, its exit
// status, and what it showed on its terminal.
#ifndef VARNEX_TESTS_SUPPORT_PROCESS_H_
#define VARNEX_TESTS_SUPPORT_PROCESS_H_

#include <functional>
#include <string>
#include <vector>

namespace varnex::testing {

struct ProcessResult {
  int status = -1;         // the exit status, or -1 when killed by a signal
  int signal = 0;          // the signal that ended the process, if one did
  bool timed_out = false;  // still running at the time limit: killed
  bool stopped = false;    // stopped in the background of its terminal
  std::string out;         // standard output
  std::string err;         // standard error
  std::string tty;         // what reached the controlling terminal
};

struct ProcessOptions {
  std::string directory;       // working directory; empty: the test's own
  bool with_terminal = false;  // a pseudo-terminal as controlling terminal
  long file_size_limit = -1;   // RLIMIT_FSIZE in bytes; SIGXFSZ as default
  long open_files_limit = -1;  // RLIMIT_NOFILE, descriptors 0-2 included
  // Changes to the program's environment: "NAME=value" sets NAME, a bare
  // "NAME" removes it.
  std::vector<std::string> environment;
  // Runs as the user "nobody" when the test runs as root, so that a
  // directory's permission bits bind the program as they bind a sysop.
  bool as_unprivileged_user = false;
  // Runs as this account (its user, group and other groups) when the test
  // runs as root; empty: as the test.
  std::string account;
  // The program's umask; -1: the test's own.
  int umask = -1;
  // Standard output a pipe whose reading end is closed before the start.
  bool out_reader_gone = false;
  // With with_terminal: the program runs in a process group of its own
  // that is not the terminal's foreground one, and the terminal stops
  // background writers (stty tostop).
  bool in_background = false;
  // The longest the process may run before it (and its process group) is
  // killed, so a program that hangs fails its test soon.
  int time_limit_seconds = 10;
  // A standard descriptor (0, 1 or 2) closed just before the program
  // starts, as a careless parent may leave it; -1: none.
  int closed_descriptor = -1;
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

// Waits at most `time_limit_seconds` for a started process, then kills its
// process group; status, signal and timed_out are filled.
ProcessResult wait_process_result(int pid, int time_limit_seconds);

// Starts the program as start_process does, stopped before each system
// call it makes, and asks `ready()` at each of those stops. At the first
// where it holds, the program is sent signal `number` and goes on, no
// longer stopped or traced: the signal meets it exactly there, whatever
// the machine's load. Returns the process id (for wait_process_result),
// 0 when the program ended before `ready()` held, or -1 on a failure.
int start_process_signalled(const std::vector<std::string>& argv,
                            const std::string& directory,
                            const std::string& out_path,
                            const std::string& err_path,
                            const std::function<bool()>& ready, int number);

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_PROCESS_H_
