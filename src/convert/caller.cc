#include "convert/caller.h"

namespace varnex {

NameParts split_name(std::string_view name) {
  name = name.substr(0, kMaxSplitName);
  const std::size_t blank = name.find(' ');
  if (blank == std::string_view::npos) return NameParts{name, {}};
  // A trailing blank gives an empty rest, not none.
  return NameParts{name.substr(0, blank), name.substr(blank + 1)};
}

std::string blank_control_bytes(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) c = blank_if_control(c);
  return shown;
}

DateText date_text(const CalendarDate& date, char separator) {
  return two_digit_fields({date.month, date.day, date.year % 100}, separator);
}

TimeText time_text(const ClockTime& time) {
  return two_digit_fields({time.hour, time.minute}, ':');
}

}  // namespace varnex
