// Everything a run touches outside its own memory, handed in by main (or by
// a test): the two standard streams, the console, the clock, the files and
// the process environment.
#ifndef VARNEX_STEPS_RUN_ENVIRONMENT_H_
#define VARNEX_STEPS_RUN_ENVIRONMENT_H_

#include <span>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_stream.h"

namespace varnex {

class RunLog;

struct RunEnvironment {
  OutputStream& out;
  OutputStream& err;
  Console& console;
  Clock& clock;
  FileSystem& files;
  // "NAME=value" entries, as the host hands them to main; only the
  // locale's are read, for the character set the streams show.
  std::span<const char* const> environment = {};
  // The run's log (-l), once the command line has named one; the run sets
  // it and takes it away again.
  RunLog* log = nullptr;
  // The clock a door's time limit is measured on; the host's monotonic
  // clock when none is given.
  SteadyClock* steady = nullptr;
};

}  // namespace varnex

#endif  // VARNEX_STEPS_RUN_ENVIRONMENT_H_
