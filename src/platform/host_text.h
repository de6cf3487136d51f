// How a text file meant for the host's own tools ends its lines: CR LF on
// Windows, LF elsewhere.
#ifndef VARNEX_PLATFORM_HOST_TEXT_H_
#define VARNEX_PLATFORM_HOST_TEXT_H_

#include <string_view>

namespace varnex {

#ifdef _WIN32
inline constexpr std::string_view kHostLineEnd = "\r\n";
#else
inline constexpr std::string_view kHostLineEnd = "\n";
#endif

}  // namespace varnex

#endif  // VARNEX_PLATFORM_HOST_TEXT_H_
