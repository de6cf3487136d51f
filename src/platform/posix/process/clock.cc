/*
 * Reads the calendar clock as local time, and a monotonic clock that setting the date does not
 * move.
 */
#include "platform/clock.h"

#include <time.h>

namespace varnex {

LocalTime HostClock::now() {
  const time_t seconds = ::time(nullptr);
  struct tm local;
  LocalTime result;
  if (::localtime_r(&seconds, &local) == nullptr) return result;
  result.day = local.tm_mday;
  result.month = local.tm_mon + 1;
  result.hour = local.tm_hour;
  result.minute = local.tm_min;
  result.second = local.tm_sec;
  result.year = local.tm_year + 1900;
  return result;
}

std::int64_t HostSteadyClock::milliseconds() {
  struct timespec now = {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  // Whole milliseconds, rounded down: 2 s and 345678901 ns give 2000 + 345 = 2345.
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

}  // namespace varnex
