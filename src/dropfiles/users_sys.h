// USERS.SYS, the caller's own record that PCBoard doors read beside
// PCBOARD.SYS: a 40-byte header, then the 218-byte record.
//
// Numbers little-endian. Texts are zero-terminated inside their width (at
// most width - 1 characters), the rest zero bytes. A count wider than its
// field is capped: 65,535, or 32,767 where the field is signed; byte counts
// at 2,147,483,647 (PCBoard reads them signed).
//
//   OFFSET  SIZE  TYPE  MEANING
//        0     2  u16   version: 1530
//        2     4  u32   record number: the user number
//        6     2  u16   size of the record that follows: 218
//        8    31  -     no conference areas, bit fields or application
//                       record: zero
//       39     1  u8    updated: 0; a door that changed the record sets 1
//       40    26  text  real name
//       66    25  text  location
//       91    13  text  password
//      104    14  text  data phone
//      118    14  text  home phone
//      132     2  u16   last call date, a PCBoard day number (below)
//      134     6  text  last call time, "HH:MM"
//      140     1  u8    expert: 1 or 0
//      141     1  char  default protocol: "X"
//      142     1  u8    packed flags: 0
//      143     2  u16   last directory scan: the last call's day number
//      145     2  s16   security level
//      147     2  u16   calls
//      149     1  u8    screen length, 24 for none
//      150     2  u16   files uploaded
//      152     2  u16   files downloaded
//      154     4  u32   bytes downloaded today: kilobytes x 1024
//      158    62  -     user and sysop comments: zero
//      220     2  u16   minutes on line
//      222     2  u16   expiry date's day number, 0 for none
//      224     2  s16   security level after expiry: the security level
//      226     2  u16   last conference: 0
//      228     4  u32   bytes downloaded: kilobytes x 1024
//      232     4  u32   bytes uploaded: kilobytes x 1024
//      236     1  u8    deleted: 0
//      237     4  u32   record number: the user number
//      241     9  -     flags and reserved: zero
//      250     4  u32   messages read: 0
//      254     4  u32   messages left: messages posted
//
// The PCBoard day number of a date: d = 36525 x year, less 1 when d is a
// multiple of 100 and the month is January or February; then
// (d - 1900 x 36525) / 100 + the day + the days of the year before the
// month. A date that is no date (month 0 or 13-15, day 0), or whose number
// does not fit 16 bits, is 0.
//
// A door that changed the record sets byte 39 to 1; then the level at 145
// is the door's.
#ifndef VARNEX_DROPFILES_USERS_SYS_H_
#define VARNEX_DROPFILES_USERS_SYS_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/status.h"
#include "convert/caller.h"
#include "convert/changes.h"

namespace varnex {

namespace users_sys {
inline constexpr std::size_t kSize = 258;
inline constexpr std::size_t kVersionAt = 0;
inline constexpr std::uint16_t kVersion = 1530;
inline constexpr std::size_t kRecordNumberAt = 2;
inline constexpr std::size_t kRecordSizeAt = 6;
inline constexpr std::size_t kHeaderSize = 40;
inline constexpr std::uint16_t kRecordSize = kSize - kHeaderSize;  // 218
inline constexpr std::size_t kUpdatedAt = 39;
inline constexpr std::uint8_t kUpdated = 1;
inline constexpr std::size_t kNameAt = 40;
inline constexpr std::size_t kNameWidth = 26;
inline constexpr std::size_t kLocationAt = 66;
inline constexpr std::size_t kLocationWidth = 25;
inline constexpr std::size_t kPasswordAt = 91;
inline constexpr std::size_t kPasswordWidth = 13;
inline constexpr std::size_t kDataPhoneAt = 104;
inline constexpr std::size_t kDataPhoneWidth = 14;
inline constexpr std::size_t kHomePhoneAt = 118;
inline constexpr std::size_t kHomePhoneWidth = 14;
inline constexpr std::size_t kLastCallDateAt = 132;
inline constexpr std::size_t kLastCallTimeAt = 134;
inline constexpr std::size_t kLastCallTimeWidth = 6;
inline constexpr std::size_t kExpertAt = 140;
inline constexpr std::size_t kProtocolAt = 141;
inline constexpr std::size_t kLastScanDateAt = 143;
inline constexpr std::size_t kLevelAt = 145;
inline constexpr std::size_t kCallsAt = 147;
inline constexpr std::size_t kScreenLengthAt = 149;
inline constexpr std::size_t kFilesUploadedAt = 150;
inline constexpr std::size_t kFilesDownloadedAt = 152;
inline constexpr std::size_t kBytesTodayAt = 154;
inline constexpr std::size_t kMinutesOnLineAt = 220;
inline constexpr std::size_t kExpiryDateAt = 222;
inline constexpr std::size_t kLevelAfterExpiryAt = 224;
inline constexpr std::size_t kBytesDownloadedAt = 228;
inline constexpr std::size_t kBytesUploadedAt = 232;
inline constexpr std::size_t kSecondRecordNumberAt = 237;
inline constexpr std::size_t kMessagesLeftAt = 254;
}  // namespace users_sys

// The PCBoard day number of `date`; 0 for a date that is no date or whose
// number does not fit 16 bits.
std::uint16_t pcboard_day_number(const CalendarDate& date);

std::string users_sys_file(const Caller& caller);

// What the door changed in `bytes`, USERS.SYS as it left it: nothing
// unless byte 39 is 1; then the level at 145, when it is not what
// users_sys_file wrote for `before`. Fails with kDoorFileOutOfPlace when
// the name at 40 of a marked record is not the one written (compared
// without regard to case): it is another caller's. Fails with
// kDoorFileIncomplete, naming `name`, for a file shorter than 258 bytes,
// another version or record size, or a negative level.
Status read_users_sys(std::string_view bytes, const Caller& before,
                      std::string_view name, DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_USERS_SYS_H_
