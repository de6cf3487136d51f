// -o: what the door changed, carried back into the last-user record, and
// the session's drop files removed.
#ifndef VARNEX_STEPS_CARRY_BACK_H_
#define VARNEX_STEPS_CARRY_BACK_H_

#include "base/status.h"
#include "maximus/prm_config.h"
#include "options/command_line.h"
#include "steps/reporter.h"
#include "steps/run_environment.h"
#include "steps/run_paths.h"

namespace varnex {

// The way back of a door session: the session judged, the record checked
// against it, EXITINFO.BBS and each text file read back compared with what
// -i writes, the record written whole, then the drop files and the session
// file removed. `session_ours`: the session's lock is this run's own (-r).
Status to_last_user(const RunOptions& options, const RunPaths& run_paths,
                    const PrmConfig& config, Reporter& reporter,
                    RunEnvironment& env, bool session_ours = false);

}  // namespace varnex

#endif  // VARNEX_STEPS_CARRY_BACK_H_
