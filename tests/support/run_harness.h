// A whole run in one process, against files in memory.
#ifndef VARNEX_TESTS_SUPPORT_RUN_HARNESS_H_
#define VARNEX_TESTS_SUPPORT_RUN_HARNESS_H_

#include <string>
#include <string_view>
#include <vector>

#include "steps/run.h"
#include "support/fakes.h"
#include "support/memory_file_system.h"

namespace varnex::testing {

struct RunHarness {
  MemoryFileSystem files;
  StringStream out;
  StringStream err;
  RecordingConsole console;
  FixedClock clock{LocalTime{5, 3, 14, 3, 9}};

  // Runs the program with `args` after the program name.
  int run(const std::vector<std::string>& args) {
    std::vector<std::string_view> views{"varnex"};
    for (const std::string& arg : args) views.push_back(arg);
    RunEnvironment env{out, err, console, clock, files};
    return varnex::run(views, env);
  }
};

// The time stamp the harness's clock gives.
inline constexpr std::string_view kHarnessStamp = "05 Mar 14:03:09";

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_RUN_HARNESS_H_
