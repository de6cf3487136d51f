#include "platform/console.h"

namespace varnex {

std::string_view ansi_colour(std::uint8_t attribute) {
  // Text-screen colours are numbered blue=1, green=2, red=4; ANSI numbers
  // red=1, green=2, blue=4. Bit 3 is the bright half of the palette.
  static constexpr std::string_view kColours[16] = {
      "\x1b[30m", "\x1b[34m", "\x1b[32m", "\x1b[36m", "\x1b[31m", "\x1b[35m",
      "\x1b[33m", "\x1b[37m", "\x1b[90m", "\x1b[94m", "\x1b[92m", "\x1b[96m",
      "\x1b[91m", "\x1b[95m", "\x1b[93m", "\x1b[97m"};
  return kColours[attribute & 0x0F];
}

}  // namespace varnex
