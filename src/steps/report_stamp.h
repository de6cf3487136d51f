// The time stamp that begins every status line and every line of the log.
#ifndef VARNEX_STEPS_REPORT_STAMP_H_
#define VARNEX_STEPS_REPORT_STAMP_H_

#include <string>

#include "platform/clock.h"

namespace varnex {

// The local time as "%d %b %H:%M:%S" with English month names whatever the
// locale, e.g. "05 Mar 14:03:09": always 15 characters.
std::string report_stamp(const LocalTime& time);

}  // namespace varnex

#endif  // VARNEX_STEPS_REPORT_STAMP_H_
