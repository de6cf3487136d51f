#include "dropfiles/exit_info.h"

#include "maximus/dos_date_time.h"

namespace varnex {

namespace lu = last_user;
namespace ei = exit_info;

ExitInfoRecord exit_info_record(const Caller& caller,
                                const LastUserRecord& record) {
  const auto& in = record.bytes;
  ExitInfoRecord exit_record;
  auto& out = exit_record.bytes;

  put_u16le(out, ei::kSpeedAt, caller.speed);
  put_counted(out, ei::kUserNameAt, ei::kUserNameMaxChars,
              caller.exit_info.name);
  put_counted(out, ei::kAliasAt, ei::kAliasMaxChars, caller.exit_info.alias);
  put_counted(out, ei::kLocationAt, ei::kLocationMaxChars,
              caller.exit_info.location);
  put_counted(out, ei::kPasswordAt, ei::kPasswordMaxChars,
              caller.exit_info.password);
  put_counted(out, ei::kLastCallTimeAt, ei::kLastCallTimeChars,
              dos_time_text(caller.last_call_time));
  put_counted(out, ei::kLastCallDateAt, ei::kLastCallDateChars,
              dos_date_text(caller.last_call_date));
  put_u16le(out, ei::kSecurityLevelAt, caller.level);
  put_u16le(out, ei::kCallsAt, caller.calls);
  put_u16le(out, ei::kUploadsAt, 0);
  put_u16le(out, ei::kDownloadsAt, 0);
  // The exit-information counters are 16 bits wide: the low half is kept.
  put_u16le(out, ei::kKilobytesUploadedAt,
            static_cast<std::uint16_t>(caller.kilobytes_uploaded));
  put_u16le(out, ei::kKilobytesDownloadedAt,
            static_cast<std::uint16_t>(caller.kilobytes_downloaded));
  put_s16le(out, ei::kKilobytesTodayAt,
            static_cast<std::int16_t>(caller.kilobytes_today));
  put_s16le(out, ei::kMinutesOnLineAt, caller.minutes_on_line);
  put_u16le(out, ei::kScreenLengthAt, caller.screen_length);

  const std::uint8_t video = get_u8(in, lu::kVideoModeAt);
  const std::uint8_t options = get_u8(in, lu::kOptionBitsAt);
  const std::uint16_t second_options = get_u16le(in, lu::kSecondOptionBitsAt);
  std::uint8_t attributes = 0;
  if (second_options & 0x0080) attributes |= ei::kAttributeClearScreen;
  if (second_options & 0x0010) attributes |= ei::kAttributeMorePrompt;
  if (video & 0x01) attributes |= ei::kAttributeAnsi;
  put_u8(out, ei::kAttributesAt, attributes);
  std::uint8_t second_attributes = 0;
  if (options & 0x01) second_attributes |= ei::kSecondHotKeys;
  if (options & 0x04) second_attributes |= ei::kSecondFullScreen;
  if (video & 0x02) second_attributes |= ei::kSecondAvatar;
  if (options & 0x10) second_attributes |= ei::kSecondHidden;
  put_u8(out, ei::kSecondAttributesAt, second_attributes);

  for (std::size_t i = 0; i < ei::kKeyFlagsSize; ++i) {
    put_u8(out, ei::kKeyFlagsAt + i, get_u8(in, lu::kKeyFlagsAt + i));
  }
  put_u16le(out, ei::kCreditAt, get_u16le(in, lu::kCreditAt));
  put_u8(out, ei::kScreenWidthAt, caller.screen_width);
  return exit_record;
}

DoorChanges read_exit_info(const ExitInfoRecord& record) {
  const auto& in = record.bytes;
  DoorChanges changes;
  changes.user_name =
      std::string(get_counted(in, ei::kUserNameAt, ei::kUserNameMaxChars));
  changes.level = get_u16le(in, ei::kSecurityLevelAt);
  changes.minutes_on_line = get_s16le(in, ei::kMinutesOnLineAt);
  changes.kilobytes_today = get_s16le(in, ei::kKilobytesTodayAt);
  changes.kilobytes_uploaded = get_u16le(in, ei::kKilobytesUploadedAt);
  changes.kilobytes_downloaded = get_u16le(in, ei::kKilobytesDownloadedAt);
  return changes;
}

}  // namespace varnex
