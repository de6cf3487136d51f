/*
 * Builds a stamp of fixed width from a LocalTime, digit by digit and with its own month names, so
 * neither the locale nor a field out of range can change its length.
 */
#include "steps/report_stamp.h"

#include <string_view>

namespace varnex {
namespace {

constexpr std::string_view kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr",
                                              "May", "Jun", "Jul", "Aug",
                                              "Sep", "Oct", "Nov", "Dec"};

// Appends a field as two digits, so that the stamp keeps its width.
void append_two_digits(std::string& text, int value) {
  // The second remainder brings a negative value into 0 to 99: 123 gives 23, and -1 gives 99.
  const int kept = ((value % 100) + 100) % 100;
  text.push_back(static_cast<char>('0' + kept / 10));
  text.push_back(static_cast<char>('0' + kept % 10));
}

}  // namespace

std::string report_stamp(const LocalTime& time) {
  const bool known_month = time.month >= 1 && time.month <= 12;
  std::string stamp;
  stamp.reserve(15);
  append_two_digits(stamp, time.day);
  stamp.push_back(' ');
  stamp.append(known_month ? kMonthNames[time.month - 1] : "???");
  stamp.push_back(' ');
  append_two_digits(stamp, time.hour);
  stamp.push_back(':');
  append_two_digits(stamp, time.minute);
  stamp.push_back(':');
  append_two_digits(stamp, time.second);
  return stamp;
}

}  // namespace varnex
