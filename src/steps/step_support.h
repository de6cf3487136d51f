// What several steps of a run share: telling an error, and writing a file
// whole or not at all with the failure that names it.
#ifndef VARNEX_STEPS_STEP_SUPPORT_H_
#define VARNEX_STEPS_STEP_SUPPORT_H_

#include <string>

#include "base/byte_image.h"
#include "base/status.h"
#include "platform/file_io.h"
#include "steps/run_environment.h"

namespace varnex {

// Tells `status` on the error stream, its texts shown as that stream can,
// and in the run's log.
void report_error(const Status& status, RunEnvironment& env);

// Writes a file whole or not at all; `failure` names what its failure is.
// `as_spelled`: its name is never taken in another case.
Status write_file(FileSystem& files, const std::string& path, ByteSpan contents,
                  NewFileAccess access, Durability durability, Failure failure,
                  bool as_spelled = false);

}  // namespace varnex

#endif  // VARNEX_STEPS_STEP_SUPPORT_H_
