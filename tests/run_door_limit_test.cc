// The door's time limit in a whole -r run, on a clock the test gives the
// run: by default the caller's minutes left as -i read them (none when
// negative) and 5 more, or -t's minutes, or none with -t0.
#include <gtest/gtest.h>
#include <signal.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/byte_image.h"
#include "maximus/last_user_record.h"
#include "sample_system.h"
#include "steps/run.h"
#include "support/run_harness.h"

namespace varnex {
namespace {

using testing::RunHarness;
using testing::stamped;

// `minutes` of the door's time each time the clock is read.
class SteppingClock : public SteadyClock {
 public:
  explicit SteppingClock(std::int64_t minutes) : step_(minutes * 60 * 1000) {}
  std::int64_t milliseconds() override { return now_ += step_; }

 private:
  std::int64_t step_;
  std::int64_t now_ = 0;
};

TEST(RunDoorLimit, TheTimeLimitOfADoor) {
  static const struct {
    const char* what;
    std::int16_t minutes_left;
    std::vector<std::string> options;
    const char* door;
    const char* ended;
    std::int64_t step = 30;  // minutes a read of the clock
  } cases[] = {
      {"no minutes left", 0, {}, "sleep 60", "Door stopped after 5 minutes\n"},
      {"minutes left below zero",
       -20,
       {},
       "sleep 60",
       "Door stopped after 5 minutes\n"},
      {"-t", 47, {"-t3"}, "sleep 60", "Door stopped after 3 minutes\n"},
      {"-t at its highest",
       47,
       {"-t32767"},
       "sleep 60",
       "Door stopped after 32767 minutes\n",
       10 * 24 * 60},
      // Half an hour passes each time the clock is read: without a limit
      // the door ends by itself all the same.
      {"-t0: no limit",
       47,
       {"-t0"},
       "sleep 0.5; exit 4",
       "Door ended with status 4\n"},
      {"minutes left and 5 more",
       47,
       {},
       "sleep 60",
       "Door stopped after 52 minutes\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    LastUserRecord caller = sample_caller();
    put_s16le(caller.bytes, last_user::kMinutesLeftAt, c.minutes_left);
    testing::add_system(h, testing::bytes_of(caller));
    SteppingClock clock(c.step);
    h.steady = &clock;
    std::vector<std::string> args = {"-dC:\\DOOR", "-r"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    args.insert(args.end(), {"--", "/bin/sh", "-c", c.door});
    EXPECT_EQ(h.run(args), 0) << h.err.text();
    EXPECT_NE(h.out.text().find(stamped(c.ended)), std::string::npos)
        << h.out.text();
  }
}

// A wall clock that sends the process a hang-up when -i reads it for the
// session file: the hang-up comes before the door has started.
class HangUpClock : public Clock {
 public:
  LocalTime now() override {
    ::raise(SIGHUP);
    return LocalTime{5, 3, 14, 3, 9};
  }
};

// A hang-up or termination that comes before the door has started means
// the door is not run; -o ends the session at once, and the run is not
// ended by the signal.
TEST(RunDoorLimit, AHangUpBeforeTheDoorStartsMeansNoDoor) {
  RunHarness h;
  testing::add_system(h);
  HangUpClock clock;
  const std::string ran = ::testing::TempDir() + "varnex-door-ran";
  std::remove(ran.c_str());
  const std::vector<std::string> args = {
      "varnex", "-q",      "-dC:\\DOOR", "-r",
      "--",     "/bin/sh", "-c",         "touch '" + ran + "'"};
  std::vector<std::string_view> views(args.begin(), args.end());
  RunEnvironment env{h.out, h.err, h.console, clock, h.files};
  EXPECT_EQ(varnex::run(views, env), 0) << h.err.text();
  EXPECT_EQ(h.err.text(), "");
  EXPECT_FALSE(std::ifstream(ran).good());
  // -o ended the session: no drop file and no session file are left.
  for (const auto& [name, bytes] : h.files.files) {
    EXPECT_FALSE(name.starts_with("C:\\DOOR\\")) << name;
  }
}

}  // namespace
}  // namespace varnex
