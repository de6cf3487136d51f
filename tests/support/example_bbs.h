// A BBS under the scratch directory as the documents' shell examples
// expect it under /srv/bbs, with the example door (support/example_door.cc)
// as the trivia door, and what that door changes in the caller's record.
#ifndef VARNEX_TESTS_SUPPORT_EXAMPLE_BBS_H_
#define VARNEX_TESTS_SUPPORT_EXAMPLE_BBS_H_

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "sample_system.h"
#include "support/document_examples.h"
#include "support/process.h"
#include "support/scratch_test.h"

namespace varnex::testing {

// The DORINFO1.DEF of the sample caller: what the door must be given.
inline constexpr char kSampleDoorInfo[] =
    "The Lighthouse BBS\r\nErik\r\nJohan Sandberg\r\nCOM2\r\n"
    "38400 BAUD,N,8,1\r\n 0\r\nAnna\r\nMaria Lindqvist\r\n"
    "Sundsvall, Vasternorrland\r\n1\r\n60\r\n47\r\n-1\r\n";

// The sample caller's record (Maximus 2) as the example door's session
// leaves it: the door's level 40 is the class WORTHY, and 12 minutes in
// the door make the 13 minutes on line 25. Offsets of LASTUSER.BBS,
// little-endian.
inline std::string with_door_change(std::string record) {
  constexpr std::size_t kClassAt = 140;          // s16
  constexpr std::size_t kMinutesOnLineAt = 162;  // s16
  record[kClassAt] = 3;                          // WORTHY
  record[kClassAt + 1] = 0;
  record[kMinutesOnLineAt] = 25;
  record[kMinutesOnLineAt + 1] = 0;
  return record;
}

class ExampleBbs : public ScratchTest {
 protected:
  // A BBS under the scratch directory as the examples expect it: MAX.PRM
  // and the record of task `task` in max/, the door in doors/trivia/, the
  // program in bin/. No drop directory: the README's script makes it.
  void lay_out_bbs(int task) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    fs::create_directories(dir_ / "max");
    fs::create_directories(dir_ / "doors/trivia");
    fs::create_directories(dir_ / "bin");
    write("max/MAX.PRM",
          make_prm_image(sample_prm_fields((dir_ / "max").string() + "/")));
    char record[16];
    std::snprintf(record, sizeof record, "LASTUS%02X.BBS", task);
    record_path_ = dir_ / "max" / record;
    write("max/" + std::string(record), file_bytes(sample_caller()));
    fs::copy_file(VARNEX_BINARY, dir_ / "bin/varnex");
    fs::copy_file(VARNEX_EXAMPLE_DOOR, dir_ / "doors/trivia/trivia");
  }

  // `example` saved as the script `name`, with the BBS in the scratch
  // directory where it names /srv/bbs.
  void write_script(const std::string& name, const std::string& example) {
    write(name,
          std::regex_replace(example, std::regex("/srv/bbs"), dir_.string()));
  }

  // Runs `script` (a file in the scratch directory) under sh with `args`,
  // the program on PATH.
  ProcessResult run_script(const std::string& script,
                           const std::vector<std::string>& args,
                           const std::string& door_removes = "") {
    std::vector<std::string> argv = {
        "/usr/bin/env", "PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin"};
    if (!door_removes.empty()) {
      argv.push_back("VARNEX_TEST_DOOR_REMOVES=" + door_removes);
    }
    argv.push_back("sh");
    argv.push_back(script);
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.directory = dir_.string();
    return run_process(argv, options);
  }

  // Runs `script` under sh in the directory `sub` below the scratch
  // directory, as a sysop runs commands there.
  ProcessResult run_script_in(const std::string& sub,
                              const std::string& script) {
    ProcessOptions options;
    options.directory = (dir_ / sub).string();
    return run_process({"/bin/sh", (dir_ / script).string()}, options);
  }

  std::string record() const { return read_document(record_path_); }
  std::string door_was_given() const {
    return read_document(dir_ / "doors/trivia/SEEN.DEF");
  }

  std::filesystem::path record_path_;
};

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_EXAMPLE_BBS_H_
