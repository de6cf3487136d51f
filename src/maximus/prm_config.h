// MAX.PRM, the Maximus configuration file, as far as this program reads it.
//
// Limits: the head is 793 bytes (a Maximus 3 head is longer and starts the
// same way); the string area starts at any file offset up to 65,535 and is
// read for at most 4096 bytes. All numbers are little-endian.
//
//   OFFSET  SIZE  TYPE  MEANING (within the head)
//        2     2  u16   file offset of the string area
//        5     2  s16   communications port, 0 is COM1 (odd offset)
//      547     2  u16   sysop's name: offset within the string area
//      549     2  u16   system's name: offset within the string area
//      553     2  u16   Maximus system path: offset within the string area
//
// The string area holds zero-terminated texts. No other byte of the head is
// looked at: the file carries no signature or version that is checked.
#ifndef VARNEX_MAXIMUS_PRM_CONFIG_H_
#define VARNEX_MAXIMUS_PRM_CONFIG_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/byte_image.h"
#include "base/status.h"

namespace varnex {

namespace prm {
inline constexpr std::size_t kHeaderSize = 793;
inline constexpr std::size_t kStringAreaAt = 2;
inline constexpr std::size_t kPortAt = 5;
inline constexpr std::size_t kSysopNameAt = 547;
inline constexpr std::size_t kSystemNameAt = 549;
inline constexpr std::size_t kSystemPathAt = 553;
inline constexpr std::size_t kStringAreaSize = 4096;
}  // namespace prm

// One configuration: the string area as read and where each text starts in
// it. Every offset has been checked against the bytes read, so the
// accessors below never look past them.
struct PrmConfig {
  // Only the first strings_read bytes are ever looked at, so the rest is
  // left as it is: clearing 4 KiB would cost a run more than reading them.
  ByteImage<prm::kStringAreaSize> strings;
  std::size_t strings_read = 0;
  std::uint16_t sysop_name_at = 0;
  std::uint16_t system_name_at = 0;
  std::uint16_t system_path_at = 0;
  std::int16_t port = 0;
};

// The file offset of the string area, from a whole head.
std::uint16_t prm_string_area_offset(ByteSpan head);

// The configuration from the bytes read of the head (`head`, the first
// kHeaderSize bytes of the file or fewer) and of the string area. Fails with
// kConfigNotValid, naming `name`, when the head is not whole or one of its
// offsets lies past the string area's bytes.
Status parse_prm(ByteSpan head, ByteSpan strings, std::string_view name,
                 PrmConfig* config);

// The texts of a configuration. A text runs to its zero byte, or to the end
// of the bytes read when it has none.
std::string_view prm_system_path(const PrmConfig& config);
std::string_view prm_sysop_name(const PrmConfig& config);
std::string_view prm_system_name(const PrmConfig& config);

}  // namespace varnex

#endif  // VARNEX_MAXIMUS_PRM_CONFIG_H_
