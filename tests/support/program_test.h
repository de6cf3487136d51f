// End-to-end tests of the built program (POSIX): a scratch directory of
// the test's own, the program run there as a process, and its status lines
// with the time stamps masked.
#ifndef VARNEX_TESTS_SUPPORT_PROGRAM_TEST_H_
#define VARNEX_TESTS_SUPPORT_PROGRAM_TEST_H_

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/scratch_test.h"

namespace varnex::testing {

class ProgramTest : public ScratchTest {
 protected:
  // Runs the program in the scratch directory with `args`.
  ProcessResult varnex(std::vector<std::string> args,
                       ProcessOptions options = {}) {
    namespace fs = std::filesystem;
    std::string binary = VARNEX_BINARY;
    if (options.as_unprivileged_user) {
      // The build may sit in a directory that only its owner can enter:
      // the unprivileged run gets a copy of the program in the scratch
      // directory, which it can reach.
      binary = (dir_ / "varnex").string();
      fs::copy_file(VARNEX_BINARY, binary,
                    fs::copy_options::overwrite_existing);
      fs::permissions(dir_,
                      fs::perms::owner_all | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read |
                          fs::perms::others_exec,
                      fs::perm_options::add);
    }
    args.insert(args.begin(), binary);
    options.directory = dir_.string();
    ProcessResult result = run_process(args, options);
    if (options.as_unprivileged_user) fs::remove(binary);
    return result;
  }
};

// Status lines with their time stamps replaced by "STAMP".
inline std::string without_stamps(const std::string& out) {
  static const std::regex stamp(
      "^\\+ [0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "[0-2][0-9]:[0-5][0-9]:[0-6][0-9] ",
      std::regex::multiline);
  return std::regex_replace(out, stamp, "+ STAMP ");
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_PROGRAM_TEST_H_
