// The first half of an -i run: the caller's last-user record becomes a new
// EXITINFO.BBS.
#ifndef VARNEX_CONVERT_TO_EXIT_INFO_H_
#define VARNEX_CONVERT_TO_EXIT_INFO_H_

#include "command_line.h"
#include "dropfiles/exit_info_record.h"
#include "maximus/last_user_record.h"
#include "run_environment.h"
#include "run_paths.h"
#include "status.h"

namespace varnex {

// Builds the exit-information record from `record`. Cuts the location in
// `record` to 25 characters first: the door information file shows the
// same cut location.
ExitInfoRecord make_exit_info(LastUserRecord& record);

// Loads the last-user record into `record`, reports it, and writes
// EXITINFO.BBS. `record` stays loaded (and cut) for the door information
// file.
Status convert_to_exit_info(const RunOptions& options, const RunPaths& paths,
                            LastUserRecord& record, RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_CONVERT_TO_EXIT_INFO_H_
