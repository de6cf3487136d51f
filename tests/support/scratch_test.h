// A test with a directory of its own on the host, made empty before each
// test and removed after it, with small helpers to lay out and read files.
#ifndef VARNEX_TESTS_SUPPORT_SCRATCH_TEST_H_
#define VARNEX_TESTS_SUPPORT_SCRATCH_TEST_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#ifdef _WIN32
#include <process.h>
#define VARNEX_TEST_PID _getpid()
#else
#include <unistd.h>
#define VARNEX_TEST_PID ::getpid()
#endif

namespace varnex::testing {

class ScratchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("varnex-test-" + std::to_string(VARNEX_TEST_PID) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // The program's spelling of a file in the directory: "\" before its name.
  std::string program_path(const std::string& name) const {
    return dir_.string() + "\\" + name;
  }
  void write(const std::string& name, std::string_view bytes) const {
    std::ofstream out(dir_ / name, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  void write(const std::string& name,
             const std::vector<std::uint8_t>& bytes) const {
    write(name, std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                 bytes.size()));
  }
  std::string read(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  // The names in a directory below it, sorted, so a leftover file shows.
  std::vector<std::string> entries(const std::string& sub = "") const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_ / sub)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path dir_;
};

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_SCRATCH_TEST_H_
