/*
 * Formats what the operator sees: a two-colour banner, time stamps, text made fit for one line,
 * and printf-style status lines. The stamp is put together by hand from LocalTime, so the locale
 * has no say in it. Functions here return a string or write to the stream or console they are
 * given, and keep no state between calls.
 */
#include "report.h"

#include <cstdarg>
#include <cstdio>

namespace varnex {
namespace {

constexpr std::uint8_t kBannerAttribute = 14;  // yellow on black
constexpr std::uint8_t kNoticeAttribute = 11;  // light cyan on black

constexpr const char* kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr",
                                         "May", "Jun", "Jul", "Aug",
                                         "Sep", "Oct", "Nov", "Dec"};

// Version 2.00, major "2" and minor "00". A literal: nothing is formatted
// for a console that may not be there.
constexpr const char* kBannerTitle =
    "\n\rVarnex v2.00 Maximus-CBCS LastUser to ExitInfo Conversion "
    "Utility.\n\r";

// Keeps a field to two digits so the stamp keeps its width.
int two_digits(int value) { return ((value % 100) + 100) % 100; }

}  // namespace

void print_banner(Console& console) {
  console.set_attribute(kBannerAttribute);
  console.write(kBannerTitle);
  console.set_attribute(kNoticeAttribute);
  console.write(
      "Writes EXITINFO.BBS and DORINFO1.DEF for doors, and carries a door's "
      "changes back.\n\r\n\r");
}

std::string report_stamp(const LocalTime& time) {
  const bool known_month = time.month >= 1 && time.month <= 12;
  char stamp[32];
  // two_digits wraps rather than clips: 123 prints as 23 and -5 as 95.
  std::snprintf(stamp, sizeof stamp, "%02d %s %02d:%02d:%02d",
                two_digits(time.day),
                known_month ? kMonthNames[time.month - 1] : "???",
                two_digits(time.hour), two_digits(time.minute),
                two_digits(time.second));
  return stamp;
}

std::string blank_control_bytes(std::string_view text) {
  std::string shown(text);
  for (char& c : shown) {
    // Where char is signed, bytes from 0x80 up are negative and would compare below 0x20; the cast
    // keeps them from being blanked.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) c = ' ';
  }
  return shown;
}

std::string report_stamp(Clock& clock) { return report_stamp(clock.now()); }

void report_line(OutputStream& out, const char* format, ...) {
  char small[512];
  std::va_list args;
  va_start(args, format);
  std::va_list again;
  // The first vsnprintf uses up `args`, so the second pass needs its own copy, taken beforehand.
  va_copy(again, args);
  const int length = std::vsnprintf(small, sizeof small, format, args);
  va_end(args);
  if (length < 0) {
    va_end(again);
    return;
  }
  // The returned length leaves out the terminating zero: 511 characters fit the array, 512 take
  // the second pass.
  if (static_cast<std::size_t>(length) < sizeof small) {
    out.write(std::string_view(small, static_cast<std::size_t>(length)));
  } else {
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(line.data(), line.size(), format, again);
    // Drops the byte that gave vsnprintf room for its zero, so it is not written out.
    line.pop_back();
    out.write(line);
  }
  va_end(again);
}

}  // namespace varnex
