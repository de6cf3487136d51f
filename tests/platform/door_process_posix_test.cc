// Running a door on POSIX, with the run's clock given by the test: how the
// door ended, its time limit and the steps that end its group, and what a
// door that cannot be started gives.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/door_process.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

// A steady clock that moves on by `step` milliseconds each time it is
// read, so that a limit of minutes passes in a few reads.
class SteppingClock : public SteadyClock {
 public:
  explicit SteppingClock(std::int64_t step) : step_(step) {}
  std::int64_t milliseconds() override { return now_ += step_; }

 private:
  std::int64_t step_;
  std::int64_t now_ = 0;
};

constexpr std::int64_t kMinute = 60 * 1000;

class DoorProcess : public testing::ScratchTest {
 protected:
  DoorResult run(const std::vector<std::string>& words, std::int64_t limit,
                 std::optional<std::string> directory = std::nullopt) {
    std::vector<std::string_view> argv(words.begin(), words.end());
    DoorCommand command;
    command.argv = argv;
    command.directory = directory;
    command.limit_milliseconds = limit;
    // Each read of the clock is 30 s of the door's time: a limit of a
    // minute passes in two reads, the 5 s between the steps in one.
    SteppingClock clock(30 * 1000);
    DoorSessionSignals signals;
    DoorResult result;
    run_door(command, clock, signals, &result);
    return result;
  }

  // Whether the process whose id the door wrote to `name` is gone.
  bool gone(const std::string& name) const {
    const std::string text = read(name);
    if (text.empty()) return false;
    const pid_t pid = static_cast<pid_t>(std::stol(text));
    return ::kill(pid, 0) != 0 && errno == ESRCH;
  }
};

TEST_F(DoorProcess, HowTheDoorEnded) {
  static const struct {
    const char* what;
    const char* script;
    std::int64_t limit;
    DoorEnd end;
    std::uint32_t code;
  } cases[] = {
      {"ends by itself", "exit 4", 0, DoorEnd::kExited, 4},
      {"crashes", "kill -SEGV $$", 0, DoorEnd::kSignalled, SIGSEGV},
      {"hangs past its limit", "sleep 60", kMinute, DoorEnd::kTimedOut, 0},
      {"ignores the hang-up past its limit", "trap '' HUP; sleep 60", kMinute,
       DoorEnd::kTimedOut, 0},
      {"ignores hang-up and termination", "trap '' HUP TERM; sleep 60", kMinute,
       DoorEnd::kTimedOut, 0},
      {"ends within its limit", "exit 0", 30 * kMinute, DoorEnd::kExited, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto start = std::chrono::steady_clock::now();
    const DoorResult result = run({"/bin/sh", "-c", c.script}, c.limit);
    EXPECT_EQ(result.end, c.end);
    if (c.end != DoorEnd::kTimedOut) {
      EXPECT_EQ(result.code, c.code);
    }
    // The steps follow the run's clock, not the host's: a door that takes
    // all of them would hold the host's clock for 10 s.
    EXPECT_LT(std::chrono::steady_clock::now() - start,
              std::chrono::seconds(8));
  }
}

// What the door leaves in its group when it ends gets the same steps
// before the run goes on; a process that left the group is not followed.
TEST_F(DoorProcess, WhatTheDoorLeavesInItsGroupIsEnded) {
  static const struct {
    const char* what;
    const char* script;
  } cases[] = {
      {"a child", "sleep 60 & echo $! > child.pid"},
      {"a child that ignores the hang-up",
       "(trap '' HUP; exec sleep 60) & echo $! > child.pid"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove(dir_ / "child.pid");
    const DoorResult result =
        run({"/bin/sh", "-c", c.script}, 0, dir_.string());
    EXPECT_EQ(result.end, DoorEnd::kExited);
    EXPECT_EQ(result.code, 0u);
    EXPECT_TRUE(gone("child.pid"));
  }
  fs::remove(dir_ / "child.pid");
  const DoorResult result =
      run({"/bin/sh", "-c",
           "setsid /bin/sh -c 'echo $$ > child.pid; exec sleep 3' & "
           "while [ ! -s child.pid ]; do sleep 0.01; done"},
          0, dir_.string());
  EXPECT_EQ(result.end, DoorEnd::kExited);
  EXPECT_FALSE(gone("child.pid"));
}

TEST_F(DoorProcess, ADoorThatCannotBeStarted) {
  write("plain.txt", "not a program\n");
  write("garbage", "\x7f\x01\x02 not a program\n");
  fs::permissions(dir_ / "garbage", fs::perms::owner_exec,
                  fs::perm_options::add);
  static const struct {
    const char* what;
    std::vector<std::string> argv;
    const char* directory;
    FileError why;
  } cases[] = {
      {"not found", {"varnex-no-such-door"}, nullptr, FileError::kNoSuchFile},
      {"no path to it", {"no/such/door"}, nullptr, FileError::kNoSuchFile},
      {"not runnable", {"./plain.txt"}, "", FileError::kPermissionDenied},
      {"no program", {"./garbage"}, "", FileError::kExecFormat},
      {"a directory that cannot be entered",
       {"/bin/true"},
       "nowhere",
       FileError::kNoSuchFile},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::optional<std::string> directory;
    if (c.directory != nullptr) directory = (dir_ / c.directory).string();
    const DoorResult result = run(c.argv, 0, directory);
    EXPECT_EQ(result.end, DoorEnd::kNotStarted);
    EXPECT_EQ(result.why.error, c.why);
  }
}

}  // namespace
}  // namespace varnex
