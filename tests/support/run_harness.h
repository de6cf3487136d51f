// A whole run in one process, against files in memory.
#ifndef VARNEX_TESTS_SUPPORT_RUN_HARNESS_H_
#define VARNEX_TESTS_SUPPORT_RUN_HARNESS_H_

#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/drop_file_formats.h"
#include "maximus/last_user_record.h"
#include "sample_system.h"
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
  // The process environment the run is given: none by default.
  std::vector<const char*> environment;
  // The clock a door's time limit is measured on; the host's by default.
  SteadyClock* steady = nullptr;

  // Runs the program with `args` after the program name.
  int run(const std::vector<std::string>& args) {
    std::vector<std::string_view> views{"varnex"};
    for (const std::string& arg : args) views.push_back(arg);
    RunEnvironment env{out, err, console, clock, files, environment};
    env.steady = steady;
    return varnex::run(views, env);
  }
};

// The name of every drop file a run may write, from the table of formats,
// DORINFO2.DEF standing for the numbered DORINFOx.DEF files.
inline std::vector<std::string> every_drop_file_name() {
  std::vector<std::string> names;
  for (const DropFileFormat& format : drop_file_formats()) {
    std::string name(format.name);
    const std::size_t node = name.find('?');
    if (node != std::string::npos) name[node] = '2';
    names.push_back(name);
  }
  return names;
}

// The -f option that names every drop file -f can name (those written
// with another come with it).
inline std::string every_drop_file_option() {
  std::string option = "-f";
  const std::vector<std::string> names = every_drop_file_name();
  std::size_t at = 0;
  for (const DropFileFormat& format : drop_file_formats()) {
    const std::string& name = names[at++];
    if (format.written != Written::kNamed) continue;
    if (option.size() > 2) option += ",";
    option += name;
  }
  return option;
}
inline const std::string kEveryDropFile = every_drop_file_option();

// The last-user record of task 0 in the sample system add_system lays out.
inline constexpr char kLastUser[] = "C:\\MAX\\LASTUSER.BBS";

// The time stamp the harness's clock gives.
inline constexpr std::string_view kHarnessStamp = "05 Mar 14:03:09";

// A status line as the harness's run writes it: "+ ", the stamp, a blank,
// then `rest`.
inline std::string stamped(const std::string& rest) {
  return "+ " + std::string(kHarnessStamp) + " " + rest;
}

inline Bytes bytes_of(const LastUserRecord& record) {
  return Bytes(record.bytes.begin(), record.bytes.end());
}

// The sample caller's record file of each generation, by name.
struct SampleGeneration {
  const char* name;
  Bytes record;
};
inline std::vector<SampleGeneration> sample_generations() {
  return {{"Maximus 2", file_bytes(sample_caller())},
          {"Maximus 3", file_bytes(sample_maximus3_caller())}};
}

// The sample system in memory: MAX.PRM in the current directory naming
// C:\MAX, the caller `last_user` (the sample caller by default) as task 0,
// task 3 and task 10, and the directories C:\MAX and C:\DOOR.
inline void add_system(RunHarness& h,
                       const Bytes& last_user = bytes_of(sample_caller())) {
  h.files.files["MAX.PRM"] = make_prm_image(sample_prm_fields("C:\\MAX"));
  for (const char* name : {"LASTUSER.BBS", "LASTUS03.BBS", "LASTUS0A.BBS"}) {
    h.files.files[std::string("C:\\MAX\\") + name] = last_user;
  }
  h.files.directories.insert("C:\\MAX");
  h.files.directories.insert("C:\\DOOR");
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_RUN_HARNESS_H_
