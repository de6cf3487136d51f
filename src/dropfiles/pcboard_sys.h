// PCBOARD.SYS, the 144 bytes PCBoard 15 gives its doors beside USERS.SYS.
//
// Numbers little-endian. A flag is two characters, "-1" on and " 0" off.
// Texts are blank-padded to their width and cut at it, with no zero.
//
//   OFFSET  SIZE  TYPE  MEANING
//        0     2  flag  display on: "-1"
//        2     2  flag  printer on: " 0"
//        4     2  flag  page bell: " 0"
//        6     2  flag  caller alarm: " 0"
//        8     1  char  sysop flag: " "
//        9     2  flag  error-correcting: "-1" remote, " 0" local
//       11     1  char  graphics: "Y" with ANSI, AVATAR or RIP, else "N"
//       12     1  char  node chat status: "U"
//       13     5  text  locked rate: the speed, "0" for a local call
//       18     5  text  connection: the speed, "Local" for a local call
//       23     2  u16   user number
//       25    15  text  first name
//       40    12  text  password
//       52     2  u16   log-on time, minutes after midnight
//       54     2  s16   minus the minutes on line
//       56     5  text  log-on time, "HH:MM"
//       61     2  u16   minutes allowed this call: minutes left
//       63     2  u16   kilobytes allowed per day: 32767 (no limit)
//       65    11  -     conference 0, none joined or scanned: zero bytes
//       76     4  u16   conference time added, credit minutes: 0
//       80     4  text  language: blanks
//       84    25  text  real name
//      109     2  u16   minutes left
//      111     1  u8    node (1-254)
//      112     5  text  next event: "00:00"
//      117     2  flag  event active: " 0"
//      119     2  flag  reserved: " 0"
//      121     4  -     memorised message number: zero bytes
//      125     1  char  COM port, "0" for a local call or a port above 9
//      126     1  char  reserved: " "
//      127     1  u8    0x02 when the caller uses RIP
//      128     1  u8    ANSI: 1 with ANSI, AVATAR or RIP, else 0
//      129     4  u16   country code, code page: 0
//      133     1  char  the yes key: "Y"
//      134     1  char  the no key: "N"
//      135    11  -     language, exited to DOS, uploads stopped,
//                       conference and reserved bytes: zero
//
// Minutes are at most 546, as in the text files.
#ifndef VARNEX_DROPFILES_PCBOARD_SYS_H_
#define VARNEX_DROPFILES_PCBOARD_SYS_H_

#include <cstddef>
#include <string>

#include "convert/caller.h"

namespace varnex {

namespace pcboard_sys {
inline constexpr std::size_t kSize = 144;
inline constexpr std::size_t kDisplayAt = 0;
inline constexpr std::size_t kPrinterAt = 2;
inline constexpr std::size_t kPageBellAt = 4;
inline constexpr std::size_t kCallerAlarmAt = 6;
inline constexpr std::size_t kSysopFlagAt = 8;
inline constexpr std::size_t kErrorCorrectingAt = 9;
inline constexpr std::size_t kGraphicsAt = 11;
inline constexpr std::size_t kNodeChatAt = 12;
inline constexpr std::size_t kLockedRateAt = 13;
inline constexpr std::size_t kLockedRateWidth = 5;
inline constexpr std::size_t kConnectionAt = 18;
inline constexpr std::size_t kConnectionWidth = 5;
inline constexpr std::size_t kUserNumberAt = 23;
inline constexpr std::size_t kFirstNameAt = 25;
inline constexpr std::size_t kFirstNameWidth = 15;
inline constexpr std::size_t kPasswordAt = 40;
inline constexpr std::size_t kPasswordWidth = 12;
inline constexpr std::size_t kLogOnMinuteAt = 52;
inline constexpr std::size_t kMinutesUsedAt = 54;
inline constexpr std::size_t kLogOnTimeAt = 56;
inline constexpr std::size_t kTimeWidth = 5;
inline constexpr std::size_t kMinutesAllowedAt = 61;
inline constexpr std::size_t kKilobytesAllowedAt = 63;
inline constexpr std::size_t kLanguageAt = 80;
inline constexpr std::size_t kLanguageWidth = 4;
inline constexpr std::size_t kRealNameAt = 84;
inline constexpr std::size_t kRealNameWidth = 25;
inline constexpr std::size_t kMinutesLeftAt = 109;
inline constexpr std::size_t kNodeAt = 111;
inline constexpr std::size_t kNextEventAt = 112;
inline constexpr std::size_t kEventActiveAt = 117;
inline constexpr std::size_t kReservedFlagAt = 119;
inline constexpr std::size_t kComPortAt = 125;
inline constexpr std::size_t kReservedCharAt = 126;
inline constexpr std::size_t kRipBitsAt = 127;
inline constexpr std::size_t kAnsiAt = 128;
inline constexpr std::size_t kYesKeyAt = 133;
inline constexpr std::size_t kNoKeyAt = 134;

inline constexpr std::uint8_t kRipBit = 0x02;
inline constexpr std::uint16_t kNoDailyLimit = 32767;
inline constexpr std::uint8_t kMostNode = 254;
}  // namespace pcboard_sys

std::string pcboard_sys_file(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_PCBOARD_SYS_H_
