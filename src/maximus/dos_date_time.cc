#include "maximus/dos_date_time.h"

#include <initializer_list>

namespace varnex {
namespace {

// "AB:CD" or "AB-CD-EF": each field as two digits (every field of the
// words is below 100), `separator` between them.
std::string two_digit_fields(std::initializer_list<unsigned> fields,
                             char separator) {
  std::string text;
  for (const unsigned field : fields) {
    if (!text.empty()) text.push_back(separator);
    text.push_back(static_cast<char>('0' + field / 10));
    text.push_back(static_cast<char>('0' + field % 10));
  }
  return text;
}

}  // namespace

std::string dos_time_text(std::uint16_t time_word) {
  const unsigned hours = (time_word >> 11) & 0x1Fu;
  const unsigned minutes = (time_word >> 5) & 0x3Fu;
  return two_digit_fields({hours, minutes}, ':');
}

std::string dos_date_text(std::uint16_t date_word, char separator) {
  const unsigned day = date_word & 0x1Fu;
  const unsigned month = (date_word >> 5) & 0x0Fu;
  const unsigned year = ((date_word >> 9u) + 80u) % 100u;
  return two_digit_fields({month, day, year}, separator);
}

}  // namespace varnex
