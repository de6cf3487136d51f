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

// A 32-bit counter of the last-user record after a door saw it as 16 bits.
// Up to 65,535 the door's value is taken as it stands. Above, the door saw
// only the low 16 bits, so the record's value moves by the door's change
// to them, taken as less than 32,768 up or down (and kept within 32 bits).
std::uint32_t carry_counter(std::uint32_t before, std::uint16_t from_door);

// Writes the four fields of `exit_record` into `record`.
void update_last_user(const ExitInfoRecord& exit_record,
                      LastUserRecord& record);

Status convert_to_last_user(const RunOptions& options, const RunPaths& paths,
                            RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_CONVERT_TO_LAST_USER_H_
