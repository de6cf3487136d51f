// End-to-end tests whose tables run on a sample system of each Maximus
// generation: MAX.PRM naming max\ and the sample caller as tasks 0, 2 and
// 3, with an empty door directory, in the scratch directory.
#ifndef VARNEX_TESTS_SUPPORT_GENERATION_TEST_H_
#define VARNEX_TESTS_SUPPORT_GENERATION_TEST_H_

#include <filesystem>
#include <map>
#include <string>

#include "sample_system.h"
#include "support/program_test.h"

namespace varnex::testing {

class GenerationTest : public ProgramTest {
 public:
  using ProgramTest::read;
  using ProgramTest::varnex;
  using ProgramTest::write;

  std::filesystem::path path(const std::string& name) const {
    return dir_ / name;
  }

  // Every file of the drop directory "door", by name, with its bytes.
  std::map<std::string, std::string> door_files() const {
    std::map<std::string, std::string> files;
    for (const std::string& name : entries("door")) {
      files[name] = read("door/" + name);
    }
    return files;
  }

  // The sample system of one generation, and nothing else.
  void lay_out(bool maximus3) {
    namespace fs = std::filesystem;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    fs::create_directories(dir_ / "max");
    fs::create_directories(dir_ / "door");
    maximus3_ = maximus3;
    write("MAX.PRM", make_prm_image(prm_fields("max\\")));
    for (const char* name : {"LASTUSER.BBS", "LASTUS02.BBS", "LASTUS03.BBS"}) {
      write(std::string("max/") + name, file_bytes(caller()));
    }
  }

  PrmFields prm_fields(const std::string& system_path) const {
    return maximus3_ ? sample_maximus3_prm_fields(system_path)
                     : sample_prm_fields(system_path);
  }
  LastUserRecord caller() const {
    return maximus3_ ? sample_maximus3_caller() : sample_caller();
  }

 private:
  bool maximus3_ = false;
};

// The generation's name, for a trace.
inline const char* generation(bool maximus3) {
  return maximus3 ? "Maximus 3" : "Maximus 2";
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_GENERATION_TEST_H_
