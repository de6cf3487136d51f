// The local date and time, read afresh on every call.
#ifndef VARNEX_PLATFORM_CLOCK_H_
#define VARNEX_PLATFORM_CLOCK_H_

#include <cstdint>

namespace varnex {

struct LocalTime {
  int day = 1;     // 1-31
  int month = 1;   // 1-12
  int hour = 0;    // 0-23
  int minute = 0;  // 0-59
  int second = 0;  // 0-60
  int year = 2000;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual LocalTime now() = 0;
};

// The host's wall clock in its local time zone.
class HostClock : public Clock {
 public:
  LocalTime now() override;
};

// A clock that only goes forward whatever is done to the wall clock: how
// long something has run.
class SteadyClock {
 public:
  virtual ~SteadyClock() = default;
  // Milliseconds since some fixed moment.
  virtual std::int64_t milliseconds() = 0;
};

// The host's monotonic clock.
class HostSteadyClock : public SteadyClock {
 public:
  std::int64_t milliseconds() override;
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_CLOCK_H_
