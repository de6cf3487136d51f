// An -o run: what a door changed in EXITINFO.BBS goes back into the
// last-user record: security level, minutes on line, kilobytes downloaded
// today and kilobytes uploaded. Every other byte of the last-user file is
// written back as it was read.
#ifndef VARNEX_CONVERT_TO_LAST_USER_H_
#define VARNEX_CONVERT_TO_LAST_USER_H_

#include <cstdint>

#include "command_line.h"
#include "dropfiles/exit_info_record.h"
#include "maximus/last_user_record.h"
#include "run_environment.h"
#include "run_paths.h"
#include "status.h"

namespace varnex {

// A counter of the last-user record after a door saw only its low 16 bits.
// `before` is the record's value, `from_door` the door's, `top` the largest
// value the field holds. When the door's value is the low 16 bits of
// `before`, the door did not touch it and `before` comes back as it was.
// Otherwise the result is the value from 0 to `top` with `from_door` as its
// low 16 bits that lies nearest to `before` (a negative `before` counting as
// 0); of two as near, the larger.
std::int64_t carry_counter(std::int64_t before, std::uint16_t from_door,
                           std::int64_t top);

// Writes the four fields of `exit_record` into `record`.
void update_last_user(const ExitInfoRecord& exit_record,
                      LastUserRecord& record);

Status convert_to_last_user(const RunOptions& options, const RunPaths& paths,
                            RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_CONVERT_TO_LAST_USER_H_
