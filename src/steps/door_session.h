// The parts of a -r run around its door: the door's command and time
// limit, and what the run tells of its start and end.
#ifndef VARNEX_STEPS_DOOR_SESSION_H_
#define VARNEX_STEPS_DOOR_SESSION_H_

#include <cstdint>
#include <string>

#include "base/status.h"
#include "options/command_line.h"
#include "platform/door_process.h"
#include "steps/reporter.h"
#include "steps/run_environment.h"

namespace varnex {

// The door's time limit in minutes: -t, or by default the minutes left in
// the record as -i read them (0 when negative) and 5 more; 0: no limit.
int door_time_limit(const RunOptions& options, std::int16_t minutes_left);

// The door of -r, as its options give it, with `limit_minutes` of time.
DoorCommand door_command(const RunOptions& options, int limit_minutes);

// The log's line for the door's start: the command and its arguments as
// given, one blank between.
void log_door_start(const RunOptions& options, RunEnvironment& env);

// Tells how the door ended, as a status line and a line of the log, or
// why it could not be started; the status a run whose door could not be
// started ends with (kDoorNotStarted) unless -o ends worse.
Status report_door_end(const DoorResult& result, const RunOptions& options,
                       int limit_minutes, Reporter& reporter,
                       RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_STEPS_DOOR_SESSION_H_
