#include "convert/door_changes.h"

#include "maximus/privilege.h"

namespace varnex {

namespace lu = last_user;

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
  if (level == m3_level(record) || level >= kLowestSysopLevel) return;
  set_m3_level(record, level);
  put_s16le(out, lu::kPrivilegeAt, class_for_level(level));
}

}  // namespace

void apply_door_changes(const ExitInfoChanges& changes,
                        LastUserRecord& record) {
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
