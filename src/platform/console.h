// The operator's screen, written directly and never through standard output:
// text in a colour attribute, as on a colour text screen.
#ifndef VARNEX_PLATFORM_CONSOLE_H_
#define VARNEX_PLATFORM_CONSOLE_H_

#include <cstdint>
#include <memory>
#include <string_view>

namespace varnex {

class Console {
 public:
  virtual ~Console() = default;
  // Attribute byte: foreground colour in bits 0-3, background in bits 4-6.
  virtual void set_attribute(std::uint8_t attribute) = 0;
  // Shows `text` at the cursor in the current attribute, line ends as given.
  virtual void write(std::string_view text) = 0;
};

// The host's console: the controlling terminal on POSIX. When the process
// has none, the returned console shows nothing.
std::unique_ptr<Console> open_host_console();

// The escape sequence that selects the foreground colour of `attribute` on
// an ANSI terminal (bright colours as 90-97).
std::string_view ansi_colour(std::uint8_t attribute);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_CONSOLE_H_
