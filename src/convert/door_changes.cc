#include "convert/door_changes.h"

#include <algorithm>
#include <limits>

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

std::int64_t carry_text_counter(std::int64_t before, std::int64_t from_door,
                                std::int64_t top) {
  if (from_door > 0xFFFF) return from_door;
  return carry_counter(before, static_cast<std::uint16_t>(from_door), top);
}

std::int32_t carry_kilobytes_today(std::int32_t before,
                                   std::int16_t from_door) {
  const auto written = static_cast<std::int16_t>(before);
  const auto change = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(from_door - written));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{before} + change, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

std::int16_t credit_minutes(std::int16_t minutes_left, std::int64_t credit) {
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(minutes_left + credit, -32768, 32767));
}

namespace {

// A door's level. On Maximus 2 it becomes a class; on Maximus 3 it is the
// level itself, with the class set from it for tools that read only that.
// Either way a level as it was, or of 90 and more, changes nothing: a door
// cannot lift a caller into the sysop classes.
void apply_level(std::uint16_t level, LastUserRecord& record) {
  auto& out = record.bytes;
  if (!record.is_maximus3) {
    put_s16le(out, lu::kPrivilegeAt,
              level_to_privilege(level, get_s16le(out, lu::kPrivilegeAt)));
    return;
  }
  if (level == m3_level(record) || level >= 90) return;
  set_m3_level(record, level);
  put_s16le(out, lu::kPrivilegeAt, class_for_level(level));
}

}  // namespace

void apply_door_changes(const DoorChanges& changes, LastUserRecord& record) {
  auto& out = record.bytes;
  put_s32le(out, lu::kKilobytesTodayAt,
            carry_kilobytes_today(get_s32le(out, lu::kKilobytesTodayAt),
                                  changes.kilobytes_today));
  put_s16le(out, lu::kMinutesOnLineAt, changes.minutes_on_line);
  put_u32le(out, lu::kKilobytesUploadedAt,
            static_cast<std::uint32_t>(
                carry_counter(get_u32le(out, lu::kKilobytesUploadedAt),
                              changes.kilobytes_uploaded, 0xFFFFFFFF)));
  put_u32le(out, lu::kKilobytesDownloadedAt,
            static_cast<std::uint32_t>(
                carry_counter(get_u32le(out, lu::kKilobytesDownloadedAt),
                              changes.kilobytes_downloaded, 0xFFFFFFFF)));
  apply_level(changes.level, record);
}

void apply_door_file_changes(const DoorFileChanges& changes,
                             LastUserRecord& record) {
  auto& out = record.bytes;
  if (changes.level) apply_level(*changes.level, record);
  if (changes.time_credit) {
    put_s16le(out, lu::kMinutesLeftAt,
              credit_minutes(get_s16le(out, lu::kMinutesLeftAt),
                             *changes.time_credit));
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
  if (record.is_maximus3 && changes.files_uploaded) {
    set_m3_files_uploaded(record, *changes.files_uploaded);
  }
  if (record.is_maximus3 && changes.files_downloaded) {
    set_m3_files_downloaded(record, *changes.files_downloaded);
  }
}

}  // namespace varnex
