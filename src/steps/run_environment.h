// Everything a run touches outside its own memory, handed in by main (or by
// a test): the two standard streams, the console, the clock and the files.
#ifndef VARNEX_STEPS_RUN_ENVIRONMENT_H_
#define VARNEX_STEPS_RUN_ENVIRONMENT_H_

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_stream.h"

namespace varnex {

struct RunEnvironment {
  OutputStream& out;
  OutputStream& err;
  Console& console;
  Clock& clock;
  FileSystem& files;
};

}  // namespace varnex

#endif  // VARNEX_STEPS_RUN_ENVIRONMENT_H_
