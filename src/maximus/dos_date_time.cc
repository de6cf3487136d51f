#include "maximus/dos_date_time.h"

#include <cstdio>

namespace varnex {

std::string dos_time_text(std::uint16_t time_word) {
  const unsigned hours = (time_word >> 11) & 0x1F;
  const unsigned minutes = (time_word >> 5) & 0x3F;
  char text[8];
  std::snprintf(text, sizeof text, "%02u:%02u", hours, minutes);
  return text;
}

std::string dos_date_text(std::uint16_t date_word) {
  const unsigned day = date_word & 0x1F;
  const unsigned month = (date_word >> 5) & 0x0F;
  const unsigned year = ((date_word >> 9u) + 80u) % 100u;
  char text[12];
  std::snprintf(text, sizeof text, "%02u-%02u-%02u", month, day, year);
  return text;
}

}  // namespace varnex
