/*
 * Holds the growing and handing over of the text buffer, the clock and date texts, and the parsing
 * of what doors write back. split_lines returns views into its argument, so that text must outlive
 * them; door_number then judges a single line.
 */
#include "dropfiles/text_lines.h"

#include <algorithm>

namespace varnex {

void TextLines::grow(std::size_t count) {
  // Doubling keeps repeated growth rare, but one long line may need more: with 1,000 of 1,024 used
  // and 2,000 wanted, the new capacity is 3,000.
  const std::size_t capacity = std::max(2 * capacity_, used_ + count);
  // Copied on the first move only; later the text is already in grown_ and resize keeps it.
  if (text_ == in_place_) grown_.assign(in_place_, used_);
  grown_.resize(capacity);
  text_ = grown_.data();
  capacity_ = capacity;
}

std::string TextLines::take() {
  if (text_ == in_place_) return std::string(in_place_, used_);
  // grown_ is as long as the capacity, so the unused tail is cut off.
  grown_.resize(used_);
  return std::move(grown_);
}

TimeText clock_time(const LocalTime& time) {
  return two_digit_fields({time.hour, time.minute}, ':');
}

DateText clock_date(const LocalTime& time) {
  return two_digit_fields({time.month, time.day, time.year}, '/');
}

DateText birth_date_text(const std::optional<CalendarDate>& date) {
  if (!date) return DateText("01/01/00");
  return two_digit_fields({date->month, date->day, date->year}, '/');
}

std::vector<std::string_view> split_lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    // A carriage return is dropped only before a line feed; on a last line with no line feed it
    // stays.
    if (end != std::string_view::npos && line.ends_with('\r')) {
      line.remove_suffix(1);
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    // A closing line feed leaves nothing to loop on, so "A\r\nB\n" gives two lines, not a third
    // empty one.
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::int64_t> door_number(std::string_view line, std::int64_t low,
                                        std::int64_t high) {
  const bool negative = line.starts_with('-');
  if (negative) line.remove_prefix(1);
  // Refuses a lone "-", and with ten digits at most the sum below cannot overflow 64 bits.
  if (line.empty() || line.size() > 10) return std::nullopt;
  std::int64_t value = 0;
  for (const char c : line) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + (c - '0');
  }
  if (negative) value = -value;
  if (value < low || value > high) return std::nullopt;
  return value;
}

}  // namespace varnex
