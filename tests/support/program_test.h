// End-to-end tests of the built program (POSIX): a scratch directory of
// the test's own, the program run there as a process, and its status lines
// with the time stamps masked.
#ifndef VARNEX_TESTS_SUPPORT_PROGRAM_TEST_H_
#define VARNEX_TESTS_SUPPORT_PROGRAM_TEST_H_

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "dropfiles/exit_info.h"
#include "sample_system.h"
#include "support/process.h"
#include "support/scratch_test.h"

namespace varnex::testing {

class ProgramTest : public ScratchTest {
 protected:
  // The sample system, and nothing else, in the scratch directory: MAX.PRM
  // naming the system path as a sysop on DOS would spell it (max\), the
  // sample caller in max/LASTUSER.BBS, and an empty door directory.
  void lay_out_sample_system() {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    fs::create_directories(dir_ / "max");
    fs::create_directories(dir_ / "door");
    write("MAX.PRM", make_prm_image(sample_prm_fields("max\\")));
    write("max/LASTUSER.BBS", file_bytes(sample_caller()));
  }

  // Runs the program in the scratch directory with `args`.
  ProcessResult varnex(std::vector<std::string> args,
                       ProcessOptions options = {}) {
    namespace fs = std::filesystem;
    std::string binary = VARNEX_BINARY;
    const bool as_another =
        options.as_unprivileged_user || !options.account.empty();
    if (as_another) {
      // The build may sit in a directory that only its owner can enter:
      // a run as another account gets a copy of the program in the
      // scratch directory, which it can reach.
      binary = (dir_ / "varnex").string();
      fs::copy_file(VARNEX_BINARY, binary,
                    fs::copy_options::overwrite_existing);
    }
    if (options.as_unprivileged_user) {
      // The unprivileged run reads the system and the door directory too.
      for (const fs::path& reached : {dir_, dir_ / "max", dir_ / "door"}) {
        if (!fs::is_directory(reached)) continue;
        fs::permissions(reached,
                        fs::perms::owner_all | fs::perms::group_read |
                            fs::perms::group_exec | fs::perms::others_read |
                            fs::perms::others_exec,
                        fs::perm_options::add);
      }
    }
    args.insert(args.begin(), binary);
    options.directory = dir_.string();
    ProcessResult result = run_process(args, options);
    if (as_another) fs::remove(binary);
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

// `text` with every time stamp in it, wherever it stands, as "STAMP": the
// time a message names, such as when a session began.
inline std::string with_stamps_named(const std::string& text) {
  static const std::regex stamp(
      "[0-3][0-9] (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) "
      "[0-2][0-9]:[0-5][0-9]:[0-6][0-9]");
  return std::regex_replace(text, stamp, "STAMP");
}

// `text`, lines ending in CR LF, with line `line` (1-based) holding
// `value`.
inline std::string with_line(const std::string& text, std::size_t line,
                             const std::string& value) {
  std::size_t start = 0;
  for (std::size_t i = 1; i < line; ++i) start = text.find("\r\n", start) + 2;
  return text.substr(0, start) + value + text.substr(text.find("\r\n", start));
}

// A record's bytes as the text a file of it holds.
inline std::string record_text(const LastUserRecord& record) {
  return std::string(record.bytes.begin(), record.bytes.end());
}
inline std::string record_text(const ExitInfoRecord& record) {
  return std::string(record.bytes.begin(), record.bytes.end());
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_PROGRAM_TEST_H_
