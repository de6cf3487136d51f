// Running a door: the program that a door session hands the caller to.
//
// The door is started without a shell, found as the host finds a program
// (execvp on POSIX, CreateProcess on Windows), with the standard streams
// and the environment of this process and no other descriptor or handle
// but the connection handle of -c. It runs in a process group (on Windows
// a job) of its own; on a POSIX host that holds a terminal in the
// foreground the door is given it while it runs. A time limit ends the
// door and what it started in its group: a hang-up, then termination 5 s
// later, then a kill 5 s after that; what is left of the group once the
// door's own process has ended gets the same steps.
#ifndef VARNEX_PLATFORM_DOOR_PROCESS_H_
#define VARNEX_PLATFORM_DOOR_PROCESS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/file_fault.h"

namespace varnex {

struct DoorCommand {
  // The program and its arguments, as given.
  std::span<const std::string_view> argv;
  // Where the door starts; the current directory when not given.
  std::optional<std::string> directory;
  // The connection handle the door inherits (-c), if any.
  std::optional<std::uint32_t> inherited_handle;
  // The door's time, measured on the run's steady clock; 0: no limit.
  std::int64_t limit_milliseconds = 0;
};

enum class DoorEnd {
  kExited,      // the door's process ended by itself; `code` its status
  kSignalled,   // ended by a signal (POSIX); `code` the signal's number
  kTimedOut,    // ended at its time limit
  kNotStarted,  // could not be started; `why` says why
};

struct DoorResult {
  DoorEnd end = DoorEnd::kNotStarted;
  std::uint32_t code = 0;
  FileFault why;
};

// The signals of a door session, from its construction to its end: a
// hang-up or termination sent to this process never ends it (it is passed
// to the door while the door runs), and interrupt and quit from the
// keyboard go to the door alone. On Windows, Ctrl+C and Ctrl+Break are
// ignored by a handler of this process's own, which the door does not
// inherit. What came and was not passed on is dropped at the end.
class DoorSessionSignals {
 public:
  DoorSessionSignals();
  ~DoorSessionSignals();
  DoorSessionSignals(const DoorSessionSignals&) = delete;
  DoorSessionSignals& operator=(const DoorSessionSignals&) = delete;

  // Whether a hang-up or termination came for this process since the
  // session began, and was not passed on; taken away by the asking.
  bool termination_came();

  struct State;
  State& state() { return *state_; }

 private:
  std::unique_ptr<State> state_;
};

// Runs the door to its end, and what is left of its group after it.
void run_door(const DoorCommand& command, SteadyClock& clock,
              DoorSessionSignals& signals, DoorResult* result);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_DOOR_PROCESS_H_
