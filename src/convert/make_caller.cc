#include "convert/make_caller.h"

#include "maximus/dos_date_time.h"
#include "maximus/privilege.h"

namespace varnex {
namespace {

// The date a DOS date word holds, its fields as they are.
CalendarDate date_of(std::uint16_t date_word) {
  return {dos_year(date_word), dos_month(date_word), dos_day(date_word)};
}

namespace lu = last_user;
namespace chars = caller_chars;

// The caller's texts hold every text the record's fields can give.
static_assert(lu::kUserNameWidth <= chars::kName);
static_assert(lu::kAliasWidth <= chars::kAlias &&
              chars::kName <= chars::kAlias);
static_assert(lu::kHomePhoneWidth <= chars::kHomePhone);
static_assert(maximus3::kDataPhoneWidth <= chars::kDataPhone &&
              chars::kHomePhone <= chars::kDataPhone);
static_assert(lu::kPasswordWidth <= chars::kPassword);

// Maximus 2 knows no RIP: a 3 there is plain text, as any other value.
Video video_of(std::uint8_t mode, bool maximus3) {
  switch (mode) {
    case 1:
      return Video::kAnsi;
    case 2:
      return Video::kAvatar;
    case 3:
      return maximus3 ? Video::kRip : Video::kPlain;
    default:
      return Video::kPlain;
  }
}

// The birth date of a Maximus 3 record; none when it is no date: a year
// of 0, a month not 1-12 or a day not 1-31.
std::optional<CalendarDate> birth_date_of(const LastUserRecord& record) {
  const int year = get_u16le(record.bytes, maximus3::kBirthYearAt);
  const int month = m3_birth_month(record);
  const int day = m3_birth_day(record);
  if (year == 0 || month < 1 || month > 12 || day < 1 || day > 31) {
    return std::nullopt;
  }
  return CalendarDate{1900 + year, month, day};
}

// Whole years from `birth` to the day of `now`; 0 before the birth.
int age_on(const CalendarDate& birth, const LocalTime& now) {
  int age = now.year - birth.year;
  if (now.month < birth.month ||
      (now.month == birth.month && now.day < birth.day)) {
    --age;
  }
  return age < 0 ? 0 : age;
}

// What only a Maximus 3 record holds: its own level and the fields past
// the shared 240 bytes.
void add_maximus3_fields(const LastUserRecord& record, const LocalTime& now,
                         Caller* caller) {
  caller->level = m3_level(record);
  caller->level_name = maximus3_class_name(caller->level);
  caller->data_phone =
      blank_control_bytes_in_place<chars::kDataPhone>(m3_data_phone(record));
  caller->has_file_counts = true;
  caller->files_uploaded = m3_files_uploaded(record);
  caller->files_downloaded = m3_files_downloaded(record);
  caller->messages_posted =
      get_u32le(record.bytes, maximus3::kMessagesPostedAt);
  caller->birth_date = birth_date_of(record);
  if (caller->birth_date) caller->age = age_on(*caller->birth_date, now);
}

char sex_of(std::uint8_t byte) {
  switch (byte) {
    case 1:
      return 'M';
    case 2:
      return 'F';
    default:
      return '?';
  }
}

// The port the door counts from 1: -s names it as the door counts it,
// MAX.PRM counts from 0. A local call has none.
int port_of(std::uint16_t speed, const PrmConfig& config,
            const RunOptions& options) {
  if (speed == 0) return 0;
  return options.port_override != -1 ? options.port_override : config.port + 1;
}

// The settings behind EXITINFO.BBS's attribute bits. Maximus 2 gives the
// video byte's two low bits as the ANSI and AVATAR flags; Maximus 3 numbers
// its modes (3 is RIP, 4 and up plain text), so only 1 and 2 set them.
void add_exit_info_settings(const LastUserRecord& record,
                            Caller::ForExitInfo* out) {
  const auto& in = record.bytes;
  for (std::size_t i = 0; i < lu::kKeyFlagsSize; ++i) {
    out->key_flags[i] = get_u8(in, lu::kKeyFlagsAt + i);
  }
  out->credit = get_u16le(in, lu::kCreditAt);
  const std::uint8_t video = get_u8(in, lu::kVideoModeAt);
  if (record.is_maximus3) {
    out->ansi = video == 1;
    out->avatar = video == 2;
  } else {
    out->ansi = (video & 0x01) != 0;
    out->avatar = (video & 0x02) != 0;
  }
  const std::uint8_t options = get_u8(in, lu::kOptionBitsAt);
  const std::uint16_t second_options = get_u16le(in, lu::kSecondOptionBitsAt);
  out->clear_screen = (second_options & 0x0080) != 0;
  out->more_prompt = (second_options & 0x0010) != 0;
  out->hot_keys = (options & 0x01) != 0;
  out->full_screen = (options & 0x04) != 0;
  out->hidden = (options & 0x10) != 0;
}

}  // namespace

Caller make_caller(const LastUserRecord& record, const PrmConfig& config,
                   const RunOptions& options, const LocalTime& now) {
  const auto& in = record.bytes;
  Caller caller;

  const std::string_view name = lu_user_name(record);
  const std::string_view location =
      lu_location(record).substr(0, chars::kLocation);
  const std::string_view alias = lu_alias(record);
  const std::string_view password = lu_password(record);
  caller.exit_info.name = name;
  caller.exit_info.location = location;
  caller.exit_info.alias = alias;
  caller.exit_info.password = password;
  add_exit_info_settings(record, &caller.exit_info);

  caller.name = blank_control_bytes_in_place<chars::kName>(name);
  const NameParts parts = split_name(name);
  caller.first_name = blank_control_bytes_in_place<chars::kName>(parts.first);
  caller.last_name =
      blank_control_bytes_in_place<chars::kName>(parts.rest.value_or(""));
  caller.alias = blank_control_bytes_in_place<chars::kAlias>(
      (alias.empty() ? name : alias).substr(0, chars::kTextAlias));
  caller.location = blank_control_bytes_in_place<chars::kLocation>(location);
  caller.home_phone =
      blank_control_bytes_in_place<chars::kHomePhone>(lu_home_phone(record));
  caller.data_phone = caller.home_phone.view();
  const std::uint8_t option_bits = get_u8(in, lu::kOptionBitsAt);
  if ((option_bits & lu::kOptionPasswordDigest) == 0) {
    caller.password = blank_control_bytes_in_place<chars::kPassword>(password);
  }

  const Privilege privilege = get_s16le(in, lu::kPrivilegeAt);
  const std::optional<std::uint16_t> level = privilege_to_level(privilege);
  caller.level = level.value_or(0);
  if (level) caller.level_name = privilege_name(privilege);
  caller.minutes_left = get_s16le(in, lu::kMinutesLeftAt);
  caller.minutes_on_line = get_s16le(in, lu::kMinutesOnLineAt);
  caller.calls = get_u16le(in, lu::kCallsAt);
  caller.user_number = get_u16le(in, lu::kUserNumberAt);
  caller.expert = get_u8(in, lu::kHelpLevelAt) == lu::kHelpExpert;
  caller.sex = sex_of(get_u8(in, lu::kSexAt));

  caller.video = video_of(get_u8(in, lu::kVideoModeAt), record.is_maximus3);
  caller.screen_width = get_u8(in, lu::kScreenWidthAt);
  caller.screen_length = get_u8(in, lu::kScreenLengthAt);

  caller.last_call_date = date_of(get_u16le(in, lu::kLastCallDateAt));
  const std::uint16_t time_word = get_u16le(in, lu::kLastCallTimeAt);
  caller.last_call_time = {dos_hour(time_word), dos_minute(time_word)};
  if (get_u8(in, lu::kExpiryFlagsAt) & lu::kExpiryDateApplies) {
    caller.expiry_date = date_of(get_u16le(in, lu::kExpiryDateAt));
  }

  caller.kilobytes_uploaded = get_u32le(in, lu::kKilobytesUploadedAt);
  caller.kilobytes_downloaded = get_u32le(in, lu::kKilobytesDownloadedAt);
  caller.kilobytes_today = get_s32le(in, lu::kKilobytesTodayAt);

  caller.speed = get_u16le(in, lu::kSpeedAt);
  caller.port = port_of(caller.speed, config, options);
  const auto task = static_cast<std::uint16_t>(options.task_number);
  caller.node = task == 0 ? 1 : task;
  caller.connection_handle = options.connection_handle;

  caller.system_name = blank_control_bytes(prm_system_name(config));
  const std::string_view sysop_name = prm_sysop_name(config);
  caller.sysop_name = blank_control_bytes(sysop_name);
  const NameParts sysop = split_name(sysop_name);
  caller.sysop_first_name = blank_control_bytes(sysop.first);
  caller.sysop_last_name = blank_control_bytes(sysop.rest.value_or(""));
  caller.system_path = blank_control_bytes(prm_system_path(config));
  caller.now = now;
  if (record.is_maximus3) add_maximus3_fields(record, now, &caller);
  return caller;
}

}  // namespace varnex
