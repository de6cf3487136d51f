// The operator's three channels: the banner on the console, status lines on
// standard output, errors on standard error (status.h).
#ifndef VARNEX_REPORT_H_
#define VARNEX_REPORT_H_

#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/output_stream.h"

namespace varnex {

// Shows the banner on the console in yellow, then the notice line in light
// cyan. Line ends go out as written, line feed before carriage return.
void print_banner(Console& console);

// The local time as "%d %b %H:%M:%S" with English month names whatever the
// locale, e.g. "05 Mar 14:03:09": always 15 characters.
std::string report_stamp(const LocalTime& time);
std::string report_stamp(Clock& clock);

// `text` with each control byte (0x00-0x1F, 0x7F) made a blank: a name from
// a record can then neither end its line early nor send a terminal escape.
std::string blank_control_bytes(std::string_view text);

// Writes one status line, formatted as by printf, to `out`. Every status
// line begins "+ %s" with a fresh time stamp; callers test the quiet flag.
[[gnu::format(printf, 2, 3)]] void report_line(OutputStream& out,
                                                const char* format, ...);

}  // namespace varnex

#endif  // VARNEX_REPORT_H_
