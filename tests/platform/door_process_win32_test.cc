// Running a door on Windows, with the run's clock given by the test: a
// batch door's exit code, its time limit ending its job, and an argument
// cmd.exe would read refused before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/door_process.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

// Half a minute of the door's time each time the clock is read.
class SteppingClock : public SteadyClock {
 public:
  std::int64_t milliseconds() override { return now_ += 30 * 1000; }

 private:
  std::int64_t now_ = 0;
};

class DoorProcessWin32 : public testing::ScratchTest {
 protected:
  DoorResult run(const std::vector<std::string>& words, std::int64_t limit) {
    std::vector<std::string_view> argv(words.begin(), words.end());
    DoorCommand command;
    command.argv = argv;
    command.limit_milliseconds = limit;
    SteppingClock clock;
    DoorSessionSignals signals;
    DoorResult result;
    run_door(command, clock, signals, &result);
    return result;
  }
};

TEST_F(DoorProcessWin32, ABatchDoorsEnd) {
  write("EXITS.BAT", "@EXIT /B 5\r\n");
  write("LOOPS.BAT", "@ECHO OFF\r\n:AGAIN\r\nGOTO AGAIN\r\n");
  static const struct {
    const char* what;
    std::vector<std::string> argv;
    std::int64_t limit;
    DoorEnd end;
    std::uint32_t code;
    FileError why;
  } cases[] = {
      {"its exit code",
       {"EXITS.BAT"},
       0,
       DoorEnd::kExited,
       5,
       FileError::kNone},
      {"past its limit",
       {"LOOPS.BAT"},
       60 * 1000,
       DoorEnd::kTimedOut,
       1,
       FileError::kNone},
      {"an argument cmd.exe would read",
       {"EXITS.BAT", "a&b"},
       0,
       DoorEnd::kNotStarted,
       0,
       FileError::kNotSafeForCmd},
      {"a quote for cmd.exe",
       {"EXITS.BAT", "a\"b"},
       0,
       DoorEnd::kNotStarted,
       0,
       FileError::kNotSafeForCmd},
      {"not there",
       {"NOSUCHDOOR.EXE"},
       0,
       DoorEnd::kNotStarted,
       0,
       FileError::kNoSuchFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> argv = c.argv;
    argv[0] = program_path(argv[0]);
    if (c.why == FileError::kNoSuchFile) argv[0] = c.argv[0];
    const DoorResult result = run(argv, c.limit);
    EXPECT_EQ(result.end, c.end);
    EXPECT_EQ(result.code, c.code);
    EXPECT_EQ(result.why.error, c.why);
  }
}

}  // namespace
}  // namespace varnex
