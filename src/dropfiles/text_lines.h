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

#include "base/fixed_text.h"
#include "convert/caller.h"
#include "platform/clock.h"

namespace varnex {

// The text of one file, written in place into a buffer as large as any
// usual file and taken as one string of its size: every part is copied
// straight to its place. Only long texts from MAX.PRM move it to the heap.
class TextLines {
 public:
  TextLines() = default;
  TextLines(const TextLines&) = delete;  // text_ may point into itself
  TextLines& operator=(const TextLines&) = delete;

  // One line of `parts`, each a text or a whole number: room for the whole
  // line is made once, then each part is copied to its place.
  template <typename... Parts>
  void add_joined(const Parts&... parts) {
    char* at = room((most_chars(parts) + ... + 2));
    ((at = put(at, parts)), ...);
    at = put(at, "\r\n");
    used_ = static_cast<std::size_t>(at - text_);
  }
  template <typename Part>
  void add(const Part& part) {
    add_joined(part);
  }

  // The text; called once, last.
  std::string take();

 private:
  // Larger than any file of the record's fields and usual MAX.PRM texts.
  static constexpr std::size_t kInPlaceSize = 1024;
  // The most characters a whole number takes: 20 digits and a sign.
  static constexpr std::size_t kNumberChars = 21;

  // Where the next `count` characters go.
  char* room(std::size_t count) {
    if (count > capacity_ - used_) [[unlikely]]
      grow(count);
    return text_ + used_;
  }
  void grow(std::size_t count);

  // The most characters a part takes, and the part written at `at` (the
  // end of what it wrote returned). Texts of every kind (std::string, a
  // fixed text, const char*) come as string views; a literal's length is
  // known where it is written, so it is not counted at run time.
  static std::size_t most_chars(std::string_view part) { return part.size(); }
  static char* put(char* at, std::string_view part) {
    return std::char_traits<char>::copy(at, part.data(), part.size()) +
           part.size();
  }
  template <std::size_t N>
  static constexpr std::size_t most_chars(const char (&)[N]) {
    return N - 1;
  }
  template <std::size_t N>
  static char* put(char* at, const char (&part)[N]) {
    return std::char_traits<char>::copy(at, part, N - 1) + (N - 1);
  }
  // A character is no number.
  static std::size_t most_chars(char part) = delete;
  static char* put(char* at, char part) = delete;
  template <std::integral Number>
  static constexpr std::size_t most_chars(Number) {
    return kNumberChars;
  }
  template <std::integral Number>
  static char* put(char* at, Number number) {
    return std::to_chars(at, at + kNumberChars, number).ptr;
  }

  char in_place_[kInPlaceSize];  // written before it is read
  std::string grown_;            // the text once it outgrows in_place_
  char* text_ = in_place_;       // in_place_ or grown_'s characters
  std::size_t capacity_ = kInPlaceSize;
  std::size_t used_ = 0;
};

// "HH:MM" and "MM/DD/YY" of a clock reading.
TimeText clock_time(const LocalTime& time);
DateText clock_date(const LocalTime& time);

// A birth date as "MM/DD/YY"; "01/01/00" when it is not known.
DateText birth_date_text(const std::optional<CalendarDate>& date);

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

// Time left as the door kits hold it, in every drop file but EXITINFO.BBS
// and the DORINFO files: 16-bit doors compute seconds as minutes x 60 in 16
// bits, so minutes are at most 546 (seconds at most 32,760); a negative
// field is 0.
inline constexpr std::int64_t kKitMostMinutes = 546;
inline std::int64_t kit_minutes_left(const Caller& caller) {
  const std::int64_t minutes = at_least_zero(caller.minutes_left);
  return minutes > kKitMostMinutes ? kKitMostMinutes : minutes;
}
inline std::int64_t kit_seconds_left(const Caller& caller) {
  return kit_minutes_left(caller) * 60;
}

// A name as the widely used door kit reads it into a 35-byte buffer: a
// longer line spills into its next read and moves every later field.
inline constexpr std::size_t kKitNameChars = 32;
inline std::string_view kit_name(std::string_view name) {
  return name.substr(0, kKitNameChars);
}

// The time of the run, in seconds after midnight.
inline std::int64_t seconds_after_midnight(const Caller& caller) {
  return caller.now.hour * 3600 + caller.now.minute * 60 + caller.now.second;
}

// Seconds after midnight when the caller logged on: now less the minutes
// on line, never before midnight.
inline std::int64_t log_on_seconds(const Caller& caller) {
  return at_least_zero(seconds_after_midnight(caller) -
                       std::int64_t{caller.minutes_on_line} * 60);
}

// "TRUE" or "FALSE", as the SpitFire form writes a flag.
inline std::string_view true_false(bool flag) {
  return flag ? "TRUE" : "FALSE";
}

// "Y" or "N", as most text forms write a flag.
inline std::string_view yes_no(bool flag) { return flag ? "Y" : "N"; }

// The lines of a file a door wrote: each ends in CR LF or LF, the last may
// lack its end.
std::vector<std::string_view> split_lines(std::string_view text);

// A number as a door file holds it: an optional "-" and 1 to 10 digits,
// nothing else; none for anything else or a value outside [low, high].
std::optional<std::int64_t> door_number(std::string_view line, std::int64_t low,
                                        std::int64_t high);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_TEXT_LINES_H_
