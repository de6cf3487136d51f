#include "convert/door_changes.h"

#include "maximus/privilege.h"

namespace varnex {

namespace lu = last_user;

std::int64_t carry_counter(std::int64_t before, std::uint16_t from_door,
                           std::int64_t top) {
  constexpr std::int64_t kWrap = 0x10000;
  if ((before & 0xFFFF) == from_door) return before;
  const std::int64_t from = before < 0 ? 0 : before;
  const auto distance = [from](std::int64_t value) {
    return value > from ? value - from : from - value;
  };
  // The three values with the door's low 16 bits around `from`, largest
  // first, so that a tie keeps the larger.
  const std::int64_t middle = (from & ~std::int64_t{0xFFFF}) | from_door;
  std::int64_t best = -1;
  for (const std::int64_t candidate :
       {middle + kWrap, middle, middle - kWrap}) {
    if (candidate < 0 || candidate > top) continue;
    if (best < 0 || distance(candidate) < distance(best)) best = candidate;
  }
  return best;
}

void apply_door_changes(const DoorChanges& changes, LastUserRecord& record) {
  auto& out = record.bytes;
  // Maximus keeps kilobytes downloaded today as a signed number.
  put_s32le(out, lu::kKilobytesTodayAt,
            static_cast<std::int32_t>(
                carry_counter(get_s32le(out, lu::kKilobytesTodayAt),
                              changes.kilobytes_today, 0x7FFFFFFF)));
  put_s16le(out, lu::kMinutesOnLineAt, changes.minutes_on_line);
  put_u32le(out, lu::kKilobytesUploadedAt,
            static_cast<std::uint32_t>(
                carry_counter(get_u32le(out, lu::kKilobytesUploadedAt),
                              changes.kilobytes_uploaded, 0xFFFFFFFF)));
  put_s16le(out, lu::kPrivilegeAt,
            level_to_privilege(changes.level,
                               get_s16le(out, lu::kPrivilegeAt)));
}

void apply_door_file_changes(const DoorFileChanges& changes,
                             LastUserRecord& record) {
  auto& out = record.bytes;
  if (changes.level) {
    put_s16le(out, lu::kPrivilegeAt,
              level_to_privilege(*changes.level,
                                 get_s16le(out, lu::kPrivilegeAt)));
  }
  if (changes.minutes_left) {
    put_s16le(out, lu::kMinutesLeftAt, *changes.minutes_left);
  }
  if (changes.kilobytes_today) {
    put_s32le(out, lu::kKilobytesTodayAt, *changes.kilobytes_today);
  }
  if (changes.kilobytes_uploaded) {
    put_u32le(out, lu::kKilobytesUploadedAt, *changes.kilobytes_uploaded);
  }
  if (changes.kilobytes_downloaded) {
    put_u32le(out, lu::kKilobytesDownloadedAt, *changes.kilobytes_downloaded);
  }
}

}  // namespace varnex
