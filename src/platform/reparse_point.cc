#include "platform/reparse_point.h"

#include <string_view>

namespace varnex::reparse_point {
namespace {

// The prefixes of a substitute name: a path in the system's own namespace,
// and a share in it.
constexpr std::u16string_view kSystemPrefix = u"\\??\\";
constexpr std::u16string_view kSystemSharePrefix = u"\\??\\UNC\\";

std::uint16_t u16le(const std::uint8_t* data, std::size_t offset) {
  return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

std::uint32_t u32le(const std::uint8_t* data, std::size_t offset) {
  return static_cast<std::uint32_t>(data[offset]) |
         (static_cast<std::uint32_t>(data[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(data[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(data[offset + 3]) << 24);
}

// The UTF-16LE name of `length` bytes at `offset` in the path buffer
// `paths` of `size` bytes. False when it does not lie whole in the buffer.
bool name_at(const std::uint8_t* paths, std::size_t size, std::size_t offset,
             std::size_t length, std::u16string* name) {
  if (length % 2 != 0 || offset > size || length > size - offset) {
    return false;
  }
  name->clear();
  for (std::size_t at = offset; at < offset + length; at += 2) {
    name->push_back(static_cast<char16_t>(u16le(paths, at)));
  }
  return true;
}

bool is_separator(char c) { return c == '\\' || c == '/'; }

// The drive ("C:") or share ("\\server\share") a path starts with, or "".
std::string root_of(const std::string& path) {
  if (path.size() >= 2 && path[1] == ':') return path.substr(0, 2);
  if (path.size() >= 2 && is_separator(path[0]) && is_separator(path[1])) {
    const std::size_t server_end = path.find_first_of("\\/", 2);
    if (server_end == std::string::npos) return path;
    const std::size_t share_end = path.find_first_of("\\/", server_end + 1);
    return path.substr(0, share_end);
  }
  return "";
}

}  // namespace

Kind parse(const std::uint8_t* data, std::size_t size, SymbolicLink* link) {
  if (size < kHeaderSize) return Kind::kMalformed;
  const std::size_t length = u16le(data, kDataLengthOffset);
  if (length > size - kHeaderSize) return Kind::kMalformed;
  if (u32le(data, kTagOffset) != kSymbolicLinkTag) return Kind::kOther;
  const std::size_t end = kHeaderSize + length;
  if (end < kSymbolicLinkPathsOffset) return Kind::kMalformed;
  const std::uint8_t* paths = data + kSymbolicLinkPathsOffset;
  const std::size_t paths_size = end - kSymbolicLinkPathsOffset;
  std::u16string print;
  std::u16string substitute;
  if (!name_at(paths, paths_size, u16le(data, kPrintOffsetOffset),
               u16le(data, kPrintLengthOffset), &print) ||
      !name_at(paths, paths_size, u16le(data, kSubstituteOffsetOffset),
               u16le(data, kSubstituteLengthOffset), &substitute)) {
    return Kind::kMalformed;
  }
  std::u16string target = print;
  if (target.empty()) {
    const std::u16string_view system(substitute);
    if (system.starts_with(kSystemSharePrefix)) {
      target = u"\\\\" + substitute.substr(kSystemSharePrefix.size());
    } else if (system.starts_with(kSystemPrefix)) {
      target = substitute.substr(kSystemPrefix.size());
    } else {
      target = substitute;
    }
  }
  // A zero would end the path early where it is handed on.
  if (target.empty() || target.find(u'\0') != std::u16string::npos) {
    return Kind::kMalformed;
  }
  link->target = target;
  link->relative = (u32le(data, kFlagsOffset) & kRelativeFlag) != 0;
  return Kind::kSymbolicLink;
}

std::string target_path(const std::string& link_path, const std::string& target,
                        bool relative) {
  if (!relative) return target;
  if (!target.empty() && is_separator(target[0])) {
    return root_of(link_path) + target;
  }
  const std::size_t slash = link_path.find_last_of("\\/");
  if (slash != std::string::npos) {
    return link_path.substr(0, slash + 1) + target;
  }
  // "C:LINK": the link is in the drive's current directory.
  if (link_path.size() >= 2 && link_path[1] == ':') {
    return link_path.substr(0, 2) + target;
  }
  return target;
}

}  // namespace varnex::reparse_point
