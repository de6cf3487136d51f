#include "dropfiles/users_sys.h"

#include <algorithm>

#include "base/byte_image.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

namespace us = users_sys;

constexpr std::int64_t kMostUnsigned16 = 65535;
constexpr std::int64_t kMostSigned16 = 32767;
constexpr std::int64_t kMostSigned32 = 2147483647;

// The days of a year before each month.
constexpr int kDaysBefore[12] = {0,   31,  59,  90,  120, 151,
                                 181, 212, 243, 273, 304, 334};

// A negative value becomes 0, so the casts in the helpers below cannot wrap.
std::int64_t capped(std::int64_t value, std::int64_t top) {
  return std::clamp<std::int64_t>(value, 0, top);
}
std::uint16_t u16_capped(std::int64_t value) {
  return static_cast<std::uint16_t>(capped(value, kMostUnsigned16));
}
std::int16_t s16_capped(std::int64_t value) {
  return static_cast<std::int16_t>(capped(value, kMostSigned16));
}
// Multiplied in 64 bits and capped afterwards: 2,097,151 kilobytes still fit, while 2,097,152
// would be 2,147,483,648 and are stored as 2,147,483,647.
std::uint32_t bytes_of_kilobytes(std::int64_t kilobytes) {
  return static_cast<std::uint32_t>(capped(kilobytes * 1024, kMostSigned32));
}

}  // namespace

std::uint16_t pcboard_day_number(const CalendarDate& date) {
  const int day = date.day;
  const int month = date.month;
  const int year = date.year;
  if (day == 0 || month < 1 || month > 12) return 0;
  std::int64_t d = std::int64_t{36525} * year;
  if (d % 100 == 0 && month <= 2) --d;
  const std::int64_t number =
      (d - std::int64_t{1900} * 36525) / 100 + day + kDaysBefore[month - 1];
  return number > kMostUnsigned16 ? 0 : static_cast<std::uint16_t>(number);
}

std::string users_sys_file(const Caller& caller) {
  ByteImage<us::kSize> out{};
  const std::uint16_t last_call = pcboard_day_number(caller.last_call_date);
  const std::int16_t level = s16_capped(caller.level);

  put_u16le(out, us::kVersionAt, us::kVersion);
  put_u32le(out, us::kRecordNumberAt, caller.user_number);
  put_u16le(out, us::kRecordSizeAt, us::kRecordSize);
  put_zstring(out, us::kNameAt, us::kNameWidth, caller.name);
  put_zstring(out, us::kLocationAt, us::kLocationWidth, caller.location);
  put_zstring(out, us::kPasswordAt, us::kPasswordWidth, caller.password);
  put_zstring(out, us::kDataPhoneAt, us::kDataPhoneWidth, caller.data_phone);
  put_zstring(out, us::kHomePhoneAt, us::kHomePhoneWidth, caller.home_phone);
  put_u16le(out, us::kLastCallDateAt, last_call);
  put_zstring(out, us::kLastCallTimeAt, us::kLastCallTimeWidth,
              time_text(caller.last_call_time));
  put_u8(out, us::kExpertAt, caller.expert ? 1 : 0);
  put_u8(out, us::kProtocolAt, 'X');
  put_u16le(out, us::kLastScanDateAt, last_call);
  put_s16le(out, us::kLevelAt, level);
  put_u16le(out, us::kCallsAt, caller.calls);
  put_u8(out, us::kScreenLengthAt,
         static_cast<std::uint8_t>(text_screen_length(caller)));
  put_u16le(out, us::kFilesUploadedAt, u16_capped(caller.files_uploaded));
  put_u16le(out, us::kFilesDownloadedAt, u16_capped(caller.files_downloaded));
  put_u32le(out, us::kBytesTodayAt, bytes_of_kilobytes(caller.kilobytes_today));
  put_u16le(out, us::kMinutesOnLineAt, u16_capped(caller.minutes_on_line));
  put_u16le(out, us::kExpiryDateAt,
            caller.expiry_date ? pcboard_day_number(*caller.expiry_date) : 0);
  put_s16le(out, us::kLevelAfterExpiryAt, level);
  put_u32le(out, us::kBytesDownloadedAt,
            bytes_of_kilobytes(caller.kilobytes_downloaded));
  put_u32le(out, us::kBytesUploadedAt,
            bytes_of_kilobytes(caller.kilobytes_uploaded));
  put_u32le(out, us::kSecondRecordNumberAt, caller.user_number);
  put_u32le(out, us::kMessagesLeftAt, caller.messages_posted);
  return std::string(out.begin(), out.end());
}

Status read_users_sys(std::string_view bytes, const Caller& before,
                      std::string_view name, DoorFileChanges* changes) {
  const ByteSpan in = bytes_of(bytes);
  // The size is tested first, as the reads after it need those bytes to be there.
  if (in.size() < us::kSize || get_u16le(in, us::kVersionAt) != us::kVersion ||
      get_u16le(in, us::kRecordSizeAt) != us::kRecordSize) {
    return failed(Failure::kDoorFileIncomplete, std::string(name));
  }
  // Without the mark the record counts as untouched, and neither name nor level is looked at.
  if (get_u8(in, us::kUpdatedAt) != us::kUpdated) return ok_status();
  const std::string written = users_sys_file(before);
  const ByteSpan was = bytes_of(std::string_view(written));
  // The name is judged as a text file's name line (door kits write names
  // back in capitals): another caller's record is not read back.
  if (!same_ignoring_case(get_zstring(in, us::kNameAt, us::kNameWidth),
                          get_zstring(was, us::kNameAt, us::kNameWidth))) {
    return failed(Failure::kDoorFileOutOfPlace, std::string(name));
  }
  const std::int16_t level = get_s16le(in, us::kLevelAt);
  // Refused before the cast below, which would turn -1 into 65,535.
  if (level < 0) return failed(Failure::kDoorFileIncomplete, std::string(name));
  // Compared with the level as written: one of 40,000 went out as 32,767, and getting 32,767 back
  // is no change.
  if (level != get_s16le(was, us::kLevelAt)) {
    changes->level = static_cast<std::uint16_t>(level);
  }
  return ok_status();
}

}  // namespace varnex
