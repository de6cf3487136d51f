// The caller of a run from what Maximus wrote: the one place where a field
// of the last-user record or MAX.PRM becomes a door value (the cut
// location, the name split, the level, the port, the blanked control
// bytes). The drop-file writers see only the Caller it gives.
#ifndef VARNEX_CONVERT_MAKE_CALLER_H_
#define VARNEX_CONVERT_MAKE_CALLER_H_

#include "convert/caller.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "options/command_line.h"
#include "platform/clock.h"

namespace varnex {

// The caller of `record` on the system of `config`, as the options and the
// clock's `now` say.
Caller make_caller(const LastUserRecord& record, const PrmConfig& config,
                   const RunOptions& options, const LocalTime& now);

}  // namespace varnex

#endif  // VARNEX_CONVERT_MAKE_CALLER_H_
