#include "dropfiles/exit_info.h"

namespace varnex {

namespace ei = exit_info;

namespace {

// Fills `out`, kSize zero bytes, with the record for `caller`.
void put_exit_info(const Caller& caller, MutableByteSpan out) {
  const Caller::ForExitInfo& settings = caller.exit_info;

  put_u16le(out, ei::kSpeedAt, caller.speed);
  put_counted(out, ei::kUserNameAt, ei::kUserNameMaxChars, settings.name);
  put_counted(out, ei::kAliasAt, ei::kAliasMaxChars, settings.alias);
  put_counted(out, ei::kLocationAt, ei::kLocationMaxChars, settings.location);
  put_counted(out, ei::kPasswordAt, ei::kPasswordMaxChars, settings.password);
  put_counted(out, ei::kLastCallTimeAt, ei::kLastCallTimeChars,
              time_text(caller.last_call_time));
  put_counted(out, ei::kLastCallDateAt, ei::kLastCallDateChars,
              date_text(caller.last_call_date));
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

  std::uint8_t attributes = 0;
  if (settings.clear_screen) attributes |= ei::kAttributeClearScreen;
  if (settings.more_prompt) attributes |= ei::kAttributeMorePrompt;
  if (settings.ansi) attributes |= ei::kAttributeAnsi;
  put_u8(out, ei::kAttributesAt, attributes);
  std::uint8_t second_attributes = 0;
  if (settings.hot_keys) second_attributes |= ei::kSecondHotKeys;
  if (settings.full_screen) second_attributes |= ei::kSecondFullScreen;
  if (settings.avatar) second_attributes |= ei::kSecondAvatar;
  if (settings.hidden) second_attributes |= ei::kSecondHidden;
  put_u8(out, ei::kSecondAttributesAt, second_attributes);

  for (std::size_t i = 0; i < ei::kKeyFlagsSize; ++i) {
    put_u8(out, ei::kKeyFlagsAt + i, settings.key_flags[i]);
  }
  put_u16le(out, ei::kCreditAt, settings.credit);
  put_u8(out, ei::kScreenWidthAt, caller.screen_width);
}

}  // namespace

ExitInfoRecord exit_info_record(const Caller& caller) {
  ExitInfoRecord exit_record;
  put_exit_info(caller, exit_record.bytes);
  return exit_record;
}

std::string exit_info_file(const Caller& caller) {
  // Made straight in the file's bytes: a record is 1,493 bytes, not copied
  // again.
  std::string file(ei::kSize, '\0');
  // The string must already have its full size and be zero: the fields go in at fixed offsets and
  // the gaps between them are not written.
  put_exit_info(caller, bytes_of(file));
  return file;
}

ExitInfoChanges read_exit_info(const ExitInfoRecord& record) {
  const auto& in = record.bytes;
  ExitInfoChanges changes;
  static_assert(decltype(changes.user_name)::kCapacity >=
                ei::kUserNameMaxChars);
  changes.user_name = get_counted(in, ei::kUserNameAt, ei::kUserNameMaxChars);
  changes.level = get_u16le(in, ei::kSecurityLevelAt);
  changes.minutes_on_line = get_s16le(in, ei::kMinutesOnLineAt);
  changes.kilobytes_today = get_s16le(in, ei::kKilobytesTodayAt);
  changes.kilobytes_uploaded = get_u16le(in, ei::kKilobytesUploadedAt);
  changes.kilobytes_downloaded = get_u16le(in, ei::kKilobytesDownloadedAt);
  return changes;
}

}  // namespace varnex
