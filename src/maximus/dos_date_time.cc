#include "maximus/dos_date_time.h"

namespace varnex {

TimeText dos_time_text(std::uint16_t time_word) {
  return two_digit_fields({dos_hour(time_word), dos_minute(time_word)}, ':');
}

DateText dos_date_text(std::uint16_t date_word, char separator) {
  return two_digit_fields(
      {dos_month(date_word), dos_day(date_word), dos_year(date_word) % 100},
      separator);
}

}  // namespace varnex
