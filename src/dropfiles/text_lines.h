// The text drop files: lines that end in carriage return and line feed,
// numbers in decimal with no padding, dates MM/DD/YY and times HH:MM with
// leading zeros. What doors write back is read with the same rules.
#ifndef VARNEX_DROPFILES_TEXT_LINES_H_
#define VARNEX_DROPFILES_TEXT_LINES_H_

#include <charconv>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/caller.h"
#include "platform/clock.h"

namespace varnex {

class TextLines {
 public:
  TextLines() { text_.reserve(1024); }

  // One line of `parts`, each a text or a whole number.
  template <typename... Parts>
  void add_joined(const Parts&... parts) {
    (append(parts), ...);
    text_.append("\r\n");
  }
  template <typename Part>
  void add(const Part& part) {
    add_joined(part);
  }

  std::string take() { return std::move(text_); }

 private:
  void append(std::string_view part) { text_.append(part); }
  void append(const char* part) { text_.append(part); }
  void append(const std::string& part) { text_.append(part); }
  void append(char part) = delete;  // a character is no number
  template <std::integral Number>
  void append(Number number) {
    char digits[24];
    text_.append(digits,
                 std::to_chars(digits, digits + sizeof digits, number).ptr);
  }

  std::string text_;
};

// "HH:MM" and "MM/DD/YY" of a clock reading.
std::string clock_time(const LocalTime& time);
std::string clock_date(const LocalTime& time);

// A birth date as "MM/DD/YY"; "01/01/00" when it is not known.
std::string birth_date_text(const std::optional<CalendarDate>& date);

// The screen as the text files give it: a length of 0 is 24, a width of 0
// is 80.
inline int text_screen_length(const Caller& caller) {
  return caller.screen_length == 0 ? 24 : caller.screen_length;
}
inline int text_screen_width(const Caller& caller) {
  return caller.screen_width == 0 ? 80 : caller.screen_width;
}

// What a count or time becomes on a text line: a negative value is 0.
inline std::int64_t at_least_zero(std::int64_t value) {
  return value < 0 ? 0 : value;
}

// The lines of a file a door wrote: each ends in CR LF or LF, the last may
// lack its end.
std::vector<std::string_view> split_lines(std::string_view text);

// A number as a door file holds it: an optional "-" and 1 to 10 digits,
// nothing else; none for anything else or a value outside [low, high].
std::optional<std::int64_t> door_number(std::string_view line, std::int64_t low,
                                        std::int64_t high);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_TEXT_LINES_H_
