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
//
// Maximus 3 writes the whole 460-byte user record instead: the 240 bytes
// above, then 220 more. A file of 460 bytes or more whose byte 161 is 23
// holds one; anything else is read as the 240-byte record. Maximus 3 ranks
// callers by the level at 404, not by the class at 140, which it writes
// from the level for doors.
//
//   OFFSET  SIZE  TYPE  MEANING (Maximus 3)
//      136     2  u16   birth year, years since 1900 (0: not known)
//      142    19  text  data phone
//      161     1  u8    record length / 20: 23 (12 for a 240-byte record)
//      166     4  u32   messages posted
//      248     4  u32   files uploaded
//      252     4  u32   files downloaded
//      390     1  u8    birth day
//      391     1  u8    birth month
//      404     2  u16   privilege level: the caller's real level
#ifndef VARNEX_MAXIMUS_LAST_USER_RECORD_H_
#define VARNEX_MAXIMUS_LAST_USER_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_image.h"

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

namespace maximus3 {
inline constexpr std::size_t kSize = 460;
inline constexpr std::size_t kBirthYearAt = 136;
inline constexpr std::size_t kDataPhoneAt = 142;
inline constexpr std::size_t kDataPhoneWidth = 19;
inline constexpr std::size_t kRecordLengthAt = 161;
inline constexpr std::uint8_t kRecordLength = 23;  // 460 / 20
inline constexpr std::size_t kMessagesPostedAt = 166;
inline constexpr std::size_t kFilesUploadedAt = 248;
inline constexpr std::size_t kFilesDownloadedAt = 252;
inline constexpr std::size_t kBirthDayAt = 390;
inline constexpr std::size_t kBirthMonthAt = 391;
inline constexpr std::size_t kLevelAt = 404;
// The bytes past the 240 that both generations share.
inline constexpr std::size_t kExtensionSize = kSize - last_user::kSize;
}  // namespace maximus3

struct LastUserRecord {
  ByteImage<last_user::kSize> bytes{};
  // A Maximus 3 record: `extension` holds its bytes 240 to 459.
  bool is_maximus3 = false;
  ByteImage<maximus3::kExtensionSize> extension{};
};

// Whether a last-user file holds a Maximus 3 record.
bool holds_maximus3_record(ByteSpan file);

// A record from the first bytes of a last-user file: a shorter file leaves
// the rest zero, bytes past the record are not looked at.
LastUserRecord last_user_from(ByteSpan file);

// The record's size in its file: 240, or 460 for a Maximus 3 record.
std::size_t record_size(const LastUserRecord& record);

// Copies the record into the first record_size() bytes of `file`.
void copy_record_into(const LastUserRecord& record, MutableByteSpan file);

// The fields of a Maximus 3 record past the shared 240 bytes.
std::uint32_t m3_files_uploaded(const LastUserRecord& record);
std::uint32_t m3_files_downloaded(const LastUserRecord& record);
std::uint8_t m3_birth_day(const LastUserRecord& record);
std::uint8_t m3_birth_month(const LastUserRecord& record);
std::uint16_t m3_level(const LastUserRecord& record);
void set_m3_files_uploaded(LastUserRecord& record, std::uint32_t count);
void set_m3_files_downloaded(LastUserRecord& record, std::uint32_t count);
void set_m3_level(LastUserRecord& record, std::uint16_t level);
std::string_view m3_data_phone(const LastUserRecord& record);

// The field texts, up to the first zero byte or the end of the field.
std::string_view lu_user_name(const LastUserRecord& record);
std::string_view lu_location(const LastUserRecord& record);
std::string_view lu_alias(const LastUserRecord& record);
std::string_view lu_password(const LastUserRecord& record);
std::string_view lu_home_phone(const LastUserRecord& record);

}  // namespace varnex

#endif  // VARNEX_MAXIMUS_LAST_USER_RECORD_H_
