/*
 * Reads local wall time and, separately, a tick count that setting the clock does not move.
 */
#include "platform/clock.h"

#include "platform/win32/windows_api.h"

namespace varnex {

LocalTime HostClock::now() {
  SYSTEMTIME local;
  GetLocalTime(&local);
  LocalTime result;
  result.day = local.wDay;
  result.month = local.wMonth;
  result.hour = local.wHour;
  result.minute = local.wMinute;
  result.second = local.wSecond;
  result.year = local.wYear;
  return result;
}

std::int64_t HostSteadyClock::milliseconds() {
  // 64 bits wide, so it does not wrap after 49.7 days.
  return static_cast<std::int64_t>(GetTickCount64());
}

}  // namespace varnex
