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

#include "fixed_text.h"

namespace varnex {

// "HH:MM" from a time word.
TimeText dos_time_text(std::uint16_t time_word);

// "MM-DD-YY" from a date word (or with another separator: "MM/DD/YY"); YY
// is the last two digits of the year.
DateText dos_date_text(std::uint16_t date_word, char separator = '-');

}  // namespace varnex

#endif  // VARNEX_MAXIMUS_DOS_DATE_TIME_H_
