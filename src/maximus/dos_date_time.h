// DOS date and time words, as the last-user record stores the last call.
//
//   date: bits 0-4 day, bits 5-8 month, bits 9-15 years since 1980
//   time: bits 0-4 two-second units, bits 5-10 minutes, bits 11-15 hours
//
// No field is checked against its range: a month of 13 or an hour of 31
// comes out as the two digits it holds.
#ifndef VARNEX_MAXIMUS_DOS_DATE_TIME_H_
#define VARNEX_MAXIMUS_DOS_DATE_TIME_H_

#include <cstdint>

#include "base/fixed_text.h"

namespace varnex {

// "HH:MM" from a time word.
TimeText dos_time_text(std::uint16_t time_word);

// "MM-DD-YY" from a date word (or with another separator: "MM/DD/YY"); YY
// is the last two digits of the year.
DateText dos_date_text(std::uint16_t date_word, char separator = '-');

// The fields of a date word.
inline int dos_day(std::uint16_t date_word) { return date_word & 0x1F; }
inline int dos_month(std::uint16_t date_word) {
  return (date_word >> 5) & 0x0F;
}
inline int dos_year(std::uint16_t date_word) { return 1980 + (date_word >> 9); }

// The fields of a time word.
inline int dos_hour(std::uint16_t time_word) {
  return (time_word >> 11) & 0x1F;
}
inline int dos_minute(std::uint16_t time_word) {
  return (time_word >> 5) & 0x3F;
}

}  // namespace varnex

#endif  // VARNEX_MAXIMUS_DOS_DATE_TIME_H_
