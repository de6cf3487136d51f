// What a Windows reparse point says, read from the bytes that
// FSCTL_GET_REPARSE_POINT returns, and where a symbolic link leads. Pure
// byte and text work, built on every host so that it is tested on each.
//
// The reparse data, little-endian:
//
//   OFFSET  SIZE  TYPE  MEANING
//   0       4     u32   reparse tag; 0xA000000C: a symbolic link
//   4       2     u16   data length: the bytes after this 8-byte header
//   6       2     u16   reserved
//   For a symbolic link, the data:
//   8       2     u16   substitute name offset, bytes into the path buffer
//   10      2     u16   substitute name length, bytes
//   12      2     u16   print name offset, bytes into the path buffer
//   14      2     u16   print name length, bytes
//   16      4     u32   flags; bit 0: the target is relative to the link
//   20      ...   u16[] path buffer, UTF-16LE, to the end of the data
//
// Names are not zero-terminated. The substitute name is the system's own
// form ("\??\C:\BBS\EXIT"); the print name is the target as it was given
// ("C:\BBS\EXIT", "..\EXIT").
#ifndef VARNEX_PLATFORM_REPARSE_POINT_H_
#define VARNEX_PLATFORM_REPARSE_POINT_H_

#include <cstddef>
#include <cstdint>
#include <string>

namespace varnex::reparse_point {

inline constexpr std::size_t kTagOffset = 0;
inline constexpr std::size_t kDataLengthOffset = 4;
inline constexpr std::size_t kHeaderSize = 4 + 2 + 2;  // tag, length, reserved
inline constexpr std::size_t kSubstituteOffsetOffset = kHeaderSize + 0;
inline constexpr std::size_t kSubstituteLengthOffset = kHeaderSize + 2;
inline constexpr std::size_t kPrintOffsetOffset = kHeaderSize + 4;
inline constexpr std::size_t kPrintLengthOffset = kHeaderSize + 6;
inline constexpr std::size_t kFlagsOffset = kHeaderSize + 8;
// Where the path buffer of a symbolic link starts.
inline constexpr std::size_t kSymbolicLinkPathsOffset = kHeaderSize + 12;

inline constexpr std::uint32_t kSymbolicLinkTag = 0xA000000Cu;
inline constexpr std::uint32_t kRelativeFlag = 1;

enum class Kind {
  kSymbolicLink,
  kOther,      // a junction, a mount point, a file a driver stands in for
  kMalformed,  // too short, or a name outside the data
};

struct SymbolicLink {
  // The print name; where a link has none, the substitute name without
  // its "\??\" prefix.
  std::u16string target;
  bool relative = false;
};

// What the reparse data `data` of `size` bytes is; for a symbolic link
// fills `link`. Every length and offset is checked against the bytes there.
Kind parse(const std::uint8_t* data, std::size_t size, SymbolicLink* link);

// The path a symbolic link at `link_path` leads to: an absolute target as
// it is; a relative one from the link's own directory, or from the root of
// its drive or share when it starts with "\".
std::string target_path(const std::string& link_path, const std::string& target,
                        bool relative);

}  // namespace varnex::reparse_point

#endif  // VARNEX_PLATFORM_REPARSE_POINT_H_
