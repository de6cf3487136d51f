// The host's own file operations, one at a time, on a real directory:
// reads at offsets, the temporary file, replacement and removal.
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace varnex {
namespace {

namespace fs = std::filesystem;

class HostFileSystem : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        fs::temp_directory_path() /
        ("varnex-platform-" +
         std::string(
             ::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // The program's spelling of a path in the test directory.
  std::string path(const std::string& name) const {
    return dir_.string() + "\\" + name;
  }
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      found.push_back(entry.path().filename().string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }
  // The file name in a path the program spells with "\".
  static std::string name_of(const std::string& program_path) {
    return program_path.substr(program_path.rfind('\\') + 1);
  }
  std::string contents(const std::string& name) const {
    std::ifstream in(dir_ / name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  void put(const std::string& name, const std::string& text) const {
    std::ofstream(dir_ / name, std::ios::binary) << text;
  }

  fs::path dir_;
  FileSystem& files_ = host_file_system();
};

TEST_F(HostFileSystem, ReadAtOffsets) {
  put("DATA", "0123456789");
  FileSystem::Handle handle = -1;
  ASSERT_TRUE(files_.open_read(path("DATA"), &handle));
  static const struct {
    std::uint64_t offset;
    std::size_t size;
    long long result;
    const char* bytes;
  } cases[] = {
      {0, 4, 4, "0123"},
      {6, 4, 4, "6789"},
      {7, 8, 3, "789"},            // cut short by the end
      {10, 4, 0, ""},              // exactly at the end
      {11, 4, 0, ""},              // past the end
      {0x100000000ull, 4, 0, ""},  // past 4 GiB: high offset word
      {0x100000003ull, 4, 0, ""},
      {3, 0, 0, ""},  // nothing asked for
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message()
                 << "offset " << c.offset << " size " << c.size);
    std::uint8_t buffer[16] = {};
    EXPECT_EQ(files_.read_at(handle, c.offset, buffer, c.size), c.result);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), c.bytes);
  }
  EXPECT_TRUE(files_.close(handle));
}

TEST_F(HostFileSystem, OpenFilesKeepTheirOwnHandles) {
  put("A", "first");
  put("B", "second");
  FileSystem::Handle a = -1;
  FileSystem::Handle b = -1;
  ASSERT_TRUE(files_.open_read(path("A"), &a));
  ASSERT_TRUE(files_.open_read(path("B"), &b));
  EXPECT_NE(a, b);
  EXPECT_NE(a, -1);
  std::uint8_t buffer[6] = {};
  EXPECT_EQ(files_.read_at(b, 0, buffer, 6), 6);
  EXPECT_EQ(std::string(buffer, buffer + 6), "second");
  EXPECT_TRUE(files_.close(b));
  EXPECT_EQ(files_.read_at(a, 0, buffer, 5), 5);
  EXPECT_EQ(std::string(buffer, buffer + 5), "first");
  EXPECT_TRUE(files_.close(a));
}

TEST_F(HostFileSystem, TemporaryFilesAreNewAndBesideTheirDestination) {
  put("LASTUSER.BBS", "old");
  FileSystem::Handle first = -1;
  FileSystem::Handle second = -1;
  std::string first_path;
  std::string second_path;
  ASSERT_TRUE(files_.create_temporary(
      path("LASTUSER.BBS"), NewFileAccess::kLikeExisting, &first, &first_path));
  // The first one still exists, so the second must get another name.
  ASSERT_TRUE(files_.create_temporary(path("LASTUSER.BBS"),
                                      NewFileAccess::kLikeExisting, &second,
                                      &second_path));
  EXPECT_NE(first_path, second_path);
  for (const std::string& name : {first_path, second_path}) {
    EXPECT_EQ(name.rfind(path("LASTUSER.BBS.~"), 0), 0u) << name;
  }
  const std::uint8_t data[] = {'n', 0, '\n', 'w'};
  EXPECT_TRUE(files_.write(first, data, sizeof data));
  EXPECT_TRUE(files_.write(first, data, 1));
  EXPECT_TRUE(files_.flush(first));
  EXPECT_TRUE(files_.close(first));
  EXPECT_TRUE(files_.close(second));
  EXPECT_EQ(contents("LASTUSER.BBS"), "old");
  EXPECT_EQ(contents(name_of(first_path)), std::string("n\0\nwn", 5));
  EXPECT_EQ(contents(name_of(second_path)), "");
  EXPECT_EQ(names().size(), 3u);

  // Written bytes replace the old file in one rename; the name is then free.
  ASSERT_TRUE(files_.rename_over(first_path, path("LASTUSER.BBS")));
  EXPECT_EQ(contents("LASTUSER.BBS"), std::string("n\0\nwn", 5));
  EXPECT_TRUE(files_.remove(second_path));
  EXPECT_EQ(names(), std::vector<std::string>{"LASTUSER.BBS"});
}

TEST_F(HostFileSystem, FailuresOfSingleOperations) {
  FileSystem::Handle handle = -1;
  std::string temporary;
  // A temporary file in a directory that is not there.
  EXPECT_FALSE(files_.create_temporary(
      path("NONE\\OUT.BBS"), NewFileAccess::kDefault, &handle, &temporary));
  EXPECT_FALSE(files_.rename_over(path("MISSING"), path("OUT.BBS")));
  EXPECT_FALSE(files_.remove(path("MISSING")));
  fs::create_directory(dir_ / "ADIR");
  EXPECT_FALSE(files_.open_read(path("ADIR"), &handle));
  EXPECT_FALSE(files_.remove(path("ADIR")));
  EXPECT_EQ(names(), std::vector<std::string>{"ADIR"});
}

}  // namespace
}  // namespace varnex
