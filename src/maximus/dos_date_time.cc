/*
 * Unpacks DOS date and time words by shift and mask, leaving the digits to two_digit_fields().
 */
#include "maximus/dos_date_time.h"

namespace varnex {

TimeText dos_time_text(std::uint16_t time_word) {
  const int hours = (time_word >> 11) & 0x1F;
  const int minutes = (time_word >> 5) & 0x3F;
  return two_digit_fields({hours, minutes}, ':');
}

DateText dos_date_text(std::uint16_t date_word, char separator) {
  const int day = date_word & 0x1F;
  const int month = (date_word >> 5) & 0x0F;
  // Can pass 99: for 2024 the word holds 44, the sum is 124, and two_digit_fields() keeps "24".
  const int year = (date_word >> 9) + 80;  // two digits of 1980 and on
  return two_digit_fields({month, day, year}, separator);
}

}  // namespace varnex
