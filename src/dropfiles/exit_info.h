// The exit-information record, EXITINFO.BBS: what a door reads when it
// starts and may change before it ends.
//
// 1493 bytes, numbers little-endian. Texts are counted strings: a length
// byte, then the characters, with no terminator; the field is the length
// byte plus its most characters.
//
//   OFFSET  SIZE  TYPE     MEANING
//        0     2  u16      connection speed in bits per second, 0 = local
//      241    36  counted  user name, up to 35 characters
//      277    26  counted  location, up to 25 characters
//      303    16  counted  password, up to 15 characters
//      345     6  counted  time of the last call, "HH:MM"
//      351     9  counted  date of the last call, "MM-DD-YY"
//      360     1  u8       attribute bits (0x02, 0x04, 0x08 are set here)
//      361     4  bytes    key flags
//      365     2  u16      credit
//      373     2  u16      security level
//      375     2  u16      number of calls
//      377     2  u16      number of uploads
//      379     2  u16      number of downloads
//      381     2  u16      kilobytes uploaded
//      383     2  u16      kilobytes downloaded
//      385     2  s16      kilobytes downloaded today
//      387     2  s16      minutes on line
//      389     2  u16      screen length
//      392     1  u8       second attribute bits (0x01, 0x02, 0x04, 0x08)
//      929    36  counted  alias, up to 35 characters (see kAliasMaxChars)
//      965     2  -        zero: the next field starts here for door kits
//     1098     1  u8       screen width
//
// Every other byte belongs to fields this program neither sets nor reads; a
// record made here holds zero in them.
#ifndef VARNEX_DROPFILES_EXIT_INFO_H_
#define VARNEX_DROPFILES_EXIT_INFO_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/byte_image.h"
#include "convert/caller.h"
#include "convert/changes.h"

namespace varnex {

namespace exit_info {
inline constexpr std::size_t kSize = 1493;
inline constexpr std::size_t kSpeedAt = 0;
inline constexpr std::size_t kUserNameAt = 241;
inline constexpr std::size_t kUserNameMaxChars = 35;
inline constexpr std::size_t kLocationAt = 277;
inline constexpr std::size_t kLocationMaxChars = 25;
inline constexpr std::size_t kPasswordAt = 303;
inline constexpr std::size_t kPasswordMaxChars = 15;
inline constexpr std::size_t kLastCallTimeAt = 345;
inline constexpr std::size_t kLastCallTimeChars = 5;
inline constexpr std::size_t kLastCallDateAt = 351;
inline constexpr std::size_t kLastCallDateChars = 8;
inline constexpr std::size_t kAttributesAt = 360;
inline constexpr std::size_t kKeyFlagsAt = 361;
inline constexpr std::size_t kKeyFlagsSize = 4;
inline constexpr std::size_t kCreditAt = 365;
inline constexpr std::size_t kSecurityLevelAt = 373;
inline constexpr std::size_t kCallsAt = 375;
inline constexpr std::size_t kUploadsAt = 377;
inline constexpr std::size_t kDownloadsAt = 379;
inline constexpr std::size_t kKilobytesUploadedAt = 381;
inline constexpr std::size_t kKilobytesDownloadedAt = 383;
inline constexpr std::size_t kKilobytesTodayAt = 385;
inline constexpr std::size_t kMinutesOnLineAt = 387;
inline constexpr std::size_t kScreenLengthAt = 389;
inline constexpr std::size_t kSecondAttributesAt = 392;
inline constexpr std::size_t kAliasAt = 929;
// The field holds a length byte and 37 characters, but the layout door kits
// read gives the alias 35 and starts its next field at offset 965: a longer
// alias would come out empty in the door and spill into that field.
inline constexpr std::size_t kAliasMaxChars = 35;
inline constexpr std::size_t kDoorKitFieldAt = 965;
inline constexpr std::size_t kScreenWidthAt = 1098;

// Attribute bits (offset 360) and the last-user bits they come from.
inline constexpr std::uint8_t kAttributeClearScreen = 0x02;  // 0x0080 at 138
inline constexpr std::uint8_t kAttributeMorePrompt = 0x04;   // 0x0010 at 138
inline constexpr std::uint8_t kAttributeAnsi = 0x08;         // video bit 0x01
// Second attribute bits (offset 392).
inline constexpr std::uint8_t kSecondHotKeys = 0x01;     // 0x01 at 135
inline constexpr std::uint8_t kSecondAvatar = 0x02;      // video bit 0x02
inline constexpr std::uint8_t kSecondFullScreen = 0x04;  // 0x04 at 135
inline constexpr std::uint8_t kSecondHidden = 0x08;      // 0x10 at 135
}  // namespace exit_info

struct ExitInfoRecord {
  ByteImage<exit_info::kSize> bytes{};
};

// The record for `caller`. The key flags and the credit pass through as
// the last-user record holds them.
ExitInfoRecord exit_info_record(const Caller& caller);
// The same record as the bytes of EXITINFO.BBS.
std::string exit_info_file(const Caller& caller);

// What the door left in a record: its user name (as many characters as
// its length byte says, at most 35: a door that writes a shorter name over
// a longer one leaves the longer one's bytes behind it), level, minutes
// and counters.
ExitInfoChanges read_exit_info(const ExitInfoRecord& record);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_EXIT_INFO_H_
