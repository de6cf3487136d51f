// Windows has no SIGPIPE or SIGXFSZ: a write to a closed pipe or past a
// quota fails and is reported. Ctrl+C ends the process as the console
// decides; a temporary file it leaves has a name no other run chooses.
#include "platform/process_signals.h"

namespace varnex {

void prepare_process_signals() {}

}  // namespace varnex
