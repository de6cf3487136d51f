// The last-user record: Maximus's record of the caller on line, kept in
// LASTUSER.BBS (task 0) or LASTUSxx.BBS in the system directory.
//
// 240 bytes, numbers little-endian, texts zero-terminated within their
// field (a text that fills its field has no zero).
//
//   OFFSET  SIZE  TYPE  MEANING
//        0    36  text  user name: first name, a blank, last name
//       36    36  text  location
//       72    38  text  alias (the field ends before offset 110; Maximus
//                       keeps the alias in 21 bytes, then the home phone)
//       93    15  text  home phone
//      108     2  u16   user number (indexes the last-read pointers)
//      110     2  s16   minutes left for the call
//      112    16  text  password (a digest when option bit 0x40 is set)
//      128     2  u16   number of calls
//      130     1  u8    help level: 0x02 expert, 0x04 regular, 0x06 novice
//      133     1  u8    video mode: 0, 1 or 2 (bits 0 and 1 also flags)
//      135     1  u8    option bits: 0x01, 0x04, 0x10 and 0x40 are read
//      138     2  u16   second option bits: 0x0010, 0x0080 are read
//      140     2  s16   privilege class
//      162     2  s16   minutes on line
//      164     2  u16   connection speed in bits per second, 0 = local
//      174     1  u8    screen width
//      175     1  u8    screen length
//      176     2  u16   credit
//      182     2  u16   DOS date the account expires (see 190)
//      190     1  u8    expiry flags: 0x01 the date at 182 applies
//      191     1  u8    sex: 1 male, 2 female
//      192     2  u16   DOS date of the last call
//      194     2  u16   DOS time of the last call
//      196     4  bytes key flags
//      202     4  u32   kilobytes uploaded
//      206     4  u32   kilobytes downloaded
//      210     4  s32   kilobytes downloaded today
//
// Every other byte belongs to fields this program does not know; they are
// carried through unchanged.
#ifndef VARNEX_MAXIMUS_LAST_USER_RECORD_H_
#define VARNEX_MAXIMUS_LAST_USER_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "byte_image.h"

namespace varnex {

namespace last_user {
inline constexpr std::size_t kSize = 240;
inline constexpr std::size_t kUserNameAt = 0;
inline constexpr std::size_t kUserNameWidth = 36;
inline constexpr std::size_t kLocationAt = 36;
inline constexpr std::size_t kLocationWidth = 36;
inline constexpr std::size_t kAliasAt = 72;
inline constexpr std::size_t kAliasWidth = 38;
inline constexpr std::size_t kHomePhoneAt = 93;
inline constexpr std::size_t kHomePhoneWidth = 15;
inline constexpr std::size_t kUserNumberAt = 108;
inline constexpr std::size_t kMinutesLeftAt = 110;
inline constexpr std::size_t kPasswordAt = 112;
inline constexpr std::size_t kPasswordWidth = 16;
inline constexpr std::size_t kCallsAt = 128;
inline constexpr std::size_t kHelpLevelAt = 130;
inline constexpr std::size_t kVideoModeAt = 133;
inline constexpr std::size_t kOptionBitsAt = 135;
inline constexpr std::size_t kSecondOptionBitsAt = 138;
inline constexpr std::size_t kPrivilegeAt = 140;
inline constexpr std::size_t kMinutesOnLineAt = 162;
inline constexpr std::size_t kSpeedAt = 164;
inline constexpr std::size_t kScreenWidthAt = 174;
inline constexpr std::size_t kScreenLengthAt = 175;
inline constexpr std::size_t kCreditAt = 176;
inline constexpr std::size_t kExpiryDateAt = 182;
inline constexpr std::size_t kExpiryFlagsAt = 190;
inline constexpr std::size_t kSexAt = 191;
inline constexpr std::size_t kLastCallDateAt = 192;
inline constexpr std::size_t kLastCallTimeAt = 194;
inline constexpr std::size_t kKeyFlagsAt = 196;
inline constexpr std::size_t kKeyFlagsSize = 4;
inline constexpr std::size_t kKilobytesUploadedAt = 202;
inline constexpr std::size_t kKilobytesDownloadedAt = 206;
inline constexpr std::size_t kKilobytesTodayAt = 210;

// Bits of the option byte at 135.
inline constexpr std::uint8_t kOptionPasswordDigest = 0x40;
// The help level of an expert.
inline constexpr std::uint8_t kHelpExpert = 0x02;
// Bit of the expiry flags at 190.
inline constexpr std::uint8_t kExpiryDateApplies = 0x01;
}  // namespace last_user

struct LastUserRecord {
  ByteImage<last_user::kSize> bytes{};
};

// A record from the first bytes of a last-user file: a shorter file leaves
// the rest zero, bytes past the record are not looked at.
LastUserRecord last_user_from(ByteSpan file);

// The field texts, up to the first zero byte or the end of the field.
std::string_view lu_user_name(const LastUserRecord& record);
std::string_view lu_location(const LastUserRecord& record);
std::string_view lu_alias(const LastUserRecord& record);
std::string_view lu_password(const LastUserRecord& record);
std::string_view lu_home_phone(const LastUserRecord& record);

}  // namespace varnex

#endif  // VARNEX_MAXIMUS_LAST_USER_RECORD_H_
