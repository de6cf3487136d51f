// An argument vector (arguments separated by zero bytes) -> a whole run on
// a sample system in memory: it completes with 0 or fails with 1 or 255,
// and whatever it writes on standard error (a warning even when it
// completes) is one of the program's own messages.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "sample_system.h"
#include "support/run_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.emplace_back();
    } else {
      args.back().push_back(static_cast<char>(data[i]));
    }
  }
  if (size == 0) args.clear();
  varnex::testing::RunHarness h;
  h.files.files["MAX.PRM"] =
      varnex::make_prm_image(varnex::sample_prm_fields("C:\\MAX"));
  const varnex::LastUserRecord caller = varnex::sample_caller();
  for (const char* name : {"C:\\MAX\\LASTUSER.BBS", "C:\\MAX\\LASTUS03.BBS"}) {
    h.files.files[name].assign(caller.bytes.begin(), caller.bytes.end());
  }
  h.files.directories = {"C:\\MAX", "C:\\DOOR"};
  const int status = h.run(args);
  FUZZ_CHECK(status == 0 || status == 1 || status == 255);
  FUZZ_CHECK(h.files.open_handles() == 0);
  // A run that completes may still warn (a log it could not write), in the
  // program's own words.
  if (status != 0 || !h.err.text().empty()) {
    varnex::fuzzing::check_program_message(h.err.text());
  }
  return 0;
}
