// What a door changed, read back from the drop files it rewrites, and how
// those changes reach the last-user record.
#ifndef VARNEX_CONVERT_DOOR_CHANGES_H_
#define VARNEX_CONVERT_DOOR_CHANGES_H_

#include <cstdint>

#include "convert/changes.h"
#include "maximus/last_user_record.h"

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

// Writes the door's security level (as a class), minutes on line,
// kilobytes downloaded today and kilobytes uploaded into `record`; every
// other byte stays.
void apply_door_changes(const DoorChanges& changes, LastUserRecord& record);

// Writes what a door changed in a text drop file into `record`, after
// EXITINFO.BBS's changes: a later file's value replaces an earlier one.
void apply_door_file_changes(const DoorFileChanges& changes,
                             LastUserRecord& record);

}  // namespace varnex

#endif  // VARNEX_CONVERT_DOOR_CHANGES_H_
