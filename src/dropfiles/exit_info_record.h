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
#ifndef VARNEX_DROPFILES_EXIT_INFO_RECORD_H_
#define VARNEX_DROPFILES_EXIT_INFO_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "byte_image.h"
#include "platform/file_system.h"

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
inline constexpr std::size_t kScreenWidthAt = 1098;
}  // namespace exit_info

struct ExitInfoRecord {
  ByteImage<exit_info::kSize> bytes{};
};

enum class ExitInfoLoad {
  kLoaded,
  kCannotOpen,  // the file could not be opened or read
  kIncomplete,  // shorter than one record
};

// Loads the first 1493 bytes of the file; later versions of the format add
// fields at the end, which are not read.
ExitInfoLoad load_exit_info(FileSystem& files, const std::string& path,
                            ExitInfoRecord* record, FileFault* fault);

// Writes the 1493 bytes as the file, whole or not at all, readable by its
// owner only: the record holds the caller's password.
bool save_exit_info(FileSystem& files, const std::string& path,
                    const ExitInfoRecord& record, FileFault* fault);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_EXIT_INFO_RECORD_H_
