// How a door's changes (convert/changes.h), read back from the drop files
// it rewrites, reach the last-user record.
#ifndef VARNEX_CONVERT_DOOR_CHANGES_H_
#define VARNEX_CONVERT_DOOR_CHANGES_H_

#include <cstdint>

#include "convert/changes.h"
#include "convert/counter_carry.h"
#include "maximus/last_user_record.h"

namespace varnex {

// Writes the door's security level (as a class), minutes on line and
// kilobytes downloaded today, uploaded and downloaded into `record`; every
// other byte stays.
void apply_door_changes(const ExitInfoChanges& changes, LastUserRecord& record);

// Writes what a door changed in a drop file into `record`, after
// EXITINFO.BBS's changes: a later file's value replaces an earlier one's,
// and a time credit is added to the minutes left as they stand.
void apply_door_file_changes(const DoorFileChanges& changes,
                             LastUserRecord& record);

}  // namespace varnex

#endif  // VARNEX_CONVERT_DOOR_CHANGES_H_
