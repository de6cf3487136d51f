/*
 * Works out how long a door may run, builds its command with that limit, and turns the way it
 * ended into status lines and a status. The command and the report each take the limit in minutes,
 * so both need the same value for the timeout message to be true.
 */
#include "steps/door_session.h"

#include <algorithm>

#include "steps/run_log.h"
#include "steps/step_support.h"

namespace varnex {
namespace {

// The time a caller is given past the minutes left: the door's own
// prompts and goodbyes.
constexpr int kMinutesPastTimeLeft = 5;
// 64 bits wide, so that the product with the minutes does not overflow: 40000 minutes are
// 2,400,000,000 milliseconds, more than a 32-bit int holds.
constexpr std::int64_t kMillisecondsPerMinute = 60 * 1000;

}  // namespace

int door_time_limit(const RunOptions& options, std::int16_t minutes_left) {
  if (options.time_limit_minutes) return *options.time_limit_minutes;
  // 30 minutes left give 35, and -3 gives 5: the default is at least 5, never the 0 that means no
  // limit.
  return std::max<int>(minutes_left, 0) + kMinutesPastTimeLeft;
}

DoorCommand door_command(const RunOptions& options, int limit_minutes) {
  DoorCommand command;
  command.argv = options.door_command;
  command.directory = options.door_directory;
  command.inherited_handle = options.connection_handle;
  command.limit_milliseconds = limit_minutes * kMillisecondsPerMinute;
  return command;
}

void log_door_start(const RunOptions& options, RunEnvironment& env) {
  if (env.log == nullptr) return;
  std::string line = "Door started:";
  for (const std::string_view word : options.door_command) {
    line.push_back(' ');
    line.append(word);
  }
  env.log->line(kLogDoor, line);
}

Status report_door_end(const DoorResult& result, const RunOptions& options,
                       int limit_minutes, Reporter& reporter,
                       RunEnvironment& env) {
  // Only a door that was not started yields a failure here; a nonzero exit code, a signal or a
  // timeout is told and still returns ok.
  switch (result.end) {
    case DoorEnd::kExited:
      reporter.status({"Door ended with status ", decimal(result.code), "\n"},
                      kLogDoor);
      break;
    case DoorEnd::kSignalled:
      reporter.status({"Door ended by signal ", decimal(result.code), "\n"},
                      kLogDoor);
      break;
    case DoorEnd::kTimedOut:
      reporter.status(
          {"Door stopped after ", decimal(limit_minutes), " minutes\n"},
          kLogDoor);
      break;
    case DoorEnd::kNotStarted: {
      const Status status =
          failed(Failure::kDoorNotStarted,
                 std::string(options.door_command.front()), result.why);
      report_error(status, env);
      return status;
    }
  }
  return ok_status();
}

}  // namespace varnex
