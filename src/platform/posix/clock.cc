/*
 * Fills a LocalTime in the host's time zone; if the conversion fails, the caller gets a LocalTime
 * as default-constructed.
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
  // tm_year counts from 1900, so 124 becomes 2024.
  result.year = local.tm_year + 1900;
  return result;
}

}  // namespace varnex
