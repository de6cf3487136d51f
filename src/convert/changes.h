// What a door changed, as values read from the drop files it rewrites.
// The readers in dropfiles/ fill them; convert/door_changes.h writes them
// into the last-user record, which this header does not reach.
#ifndef VARNEX_CONVERT_CHANGES_H_
#define VARNEX_CONVERT_CHANGES_H_

#include <cstdint>
#include <optional>

#include "base/fixed_text.h"

namespace varnex {

// The values of EXITINFO.BBS as the door left them. Its counters are 16
// bits wide: the door saw only the low half of the record's.
struct ExitInfoChanges {
  // The caller's name as its length byte gives it, bytes as they stand:
  // EXITINFO.BBS holds at most 35 characters of it.
  FixedText<35> user_name;
  std::uint16_t level = 0;
  std::int16_t minutes_on_line = 0;
  std::int16_t kilobytes_today = 0;  // signed, as Maximus keeps it
  std::uint16_t kilobytes_uploaded = 0;
  std::uint16_t kilobytes_downloaded = 0;
};

// What a door changed in a drop file it rewrites (DOOR.SYS, CHAIN.TXT,
// SFDOORS.DAT, USERS.SYS): a value is there only where the door's differs
// from what -i wrote. Each counter is the field's new value, from the
// record as it was read.
struct DoorFileChanges {
  std::optional<std::uint16_t> level;  // through the class table
  // Minutes the door gave (or, negative, took), added to the minutes left
  // for the call.
  std::optional<std::int16_t> time_credit;
  std::optional<std::int32_t> kilobytes_today;
  std::optional<std::uint32_t> kilobytes_uploaded;
  std::optional<std::uint32_t> kilobytes_downloaded;
  std::optional<std::uint32_t> files_uploaded;  // records that have them
  std::optional<std::uint32_t> files_downloaded;
};

}  // namespace varnex

#endif  // VARNEX_CONVERT_CHANGES_H_
