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

#include "support/scratch_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

class HostFileSystem : public testing::ScratchTest {
 protected:
  // The file name in a path, after its last "\" (or "/": the host may
  // hand out a temporary file's path in its own spelling).
  static std::string name_of(const TemporaryName& path) {
    const std::string_view text = path.view();
    return std::string(text.substr(text.find_last_of("\\/") + 1));
  }

  FileSystem& files_ = host_file_system();
};

TEST_F(HostFileSystem, ReadAtOffsets) {
  write("DATA", "0123456789");
  FileSystem::Handle handle = -1;
  std::uint64_t size = 0;
  ASSERT_TRUE(files_.open_read(program_path("DATA"), &handle, &size).ok());
  static const struct {
    std::uint64_t offset;
    std::size_t size;
    std::size_t result;  // the bytes read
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
    SCOPED_TRACE(::testing::Message()
                 << "offset " << c.offset << " size " << c.size);
    std::uint8_t buffer[16] = {};
    std::size_t count = 99;
    EXPECT_TRUE(files_.read_at(handle, c.offset, buffer, c.size, &count).ok());
    EXPECT_EQ(count, c.result);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(buffer)), c.bytes);
  }
  EXPECT_TRUE(files_.close(handle).ok());
}

TEST_F(HostFileSystem, OpenFilesKeepTheirOwnHandles) {
  write("A", "first");
  write("B", "second");
  FileSystem::Handle a = -1;
  FileSystem::Handle b = -1;
  std::uint64_t size = 0;
  ASSERT_TRUE(files_.open_read(program_path("A"), &a, &size).ok());
  ASSERT_TRUE(files_.open_read(program_path("B"), &b, &size).ok());
  EXPECT_NE(a, b);
  EXPECT_NE(a, -1);
  std::uint8_t buffer[6] = {};
  std::size_t count = 0;
  EXPECT_TRUE(files_.read_at(b, 0, buffer, 6, &count).ok());
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(std::string(buffer, buffer + 6), "second");
  EXPECT_TRUE(files_.close(b).ok());
  EXPECT_TRUE(files_.read_at(a, 0, buffer, 5, &count).ok());
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(std::string(buffer, buffer + 5), "first");
  EXPECT_TRUE(files_.close(a).ok());
}

TEST_F(HostFileSystem, TemporaryFilesAreNewAndBesideTheirDestination) {
  write("LASTUSER.BBS", "old");
  TemporaryFile first;
  TemporaryFile second;
  ASSERT_TRUE(files_
                  .create_temporary(program_path("LASTUSER.BBS"),
                                    NewFileAccess::kLikeExisting, &first)
                  .ok());
  // The first one still exists, so the second must get another name.
  ASSERT_TRUE(files_
                  .create_temporary(program_path("LASTUSER.BBS"),
                                    NewFileAccess::kLikeExisting, &second)
                  .ok());
  EXPECT_NE(first.name, second.name);
  EXPECT_NE(first.handle, second.handle);
  for (const TemporaryName& name : {first.name, second.name}) {
    EXPECT_TRUE(name_of(name).starts_with("LASTUSER.BBS.~")) << name.view();
  }
  const std::uint8_t data[] = {'n', 0, '\n', 'w'};
  EXPECT_TRUE(files_.write(first.handle, data, sizeof data).ok());
  EXPECT_TRUE(files_.write(first.handle, data, 1).ok());
  EXPECT_TRUE(files_.flush(first.handle).ok());
  EXPECT_TRUE(files_.close(first.handle).ok());
  EXPECT_TRUE(files_.close(second.handle).ok());
  EXPECT_EQ(read("LASTUSER.BBS"), "old");
  EXPECT_EQ(read(name_of(first.name)), std::string("n\0\nwn", 5));
  EXPECT_EQ(read(name_of(second.name)), "");
  EXPECT_EQ(entries().size(), 3u);

  // Written bytes replace the old file in one rename; the name is then free.
  ASSERT_TRUE(files_.commit(first).ok());
  EXPECT_EQ(read("LASTUSER.BBS"), std::string("n\0\nwn", 5));
  EXPECT_TRUE(files_.discard(second).ok());
  EXPECT_EQ(entries(), std::vector<std::string>{"LASTUSER.BBS"});
}

TEST_F(HostFileSystem, FailuresOfSingleOperations) {
  FileSystem::Handle handle = -1;
  TemporaryFile temporary;
  // A temporary file in a directory that is not there.
  EXPECT_FALSE(files_
                   .create_temporary(program_path("NONE\\OUT.BBS"),
                                     NewFileAccess::kDefault, &temporary)
                   .ok());
  // A temporary file taken away from under its owner can be neither put in
  // place nor removed.
  ASSERT_TRUE(files_
                  .create_temporary(program_path("OUT.BBS"),
                                    NewFileAccess::kDefault, &temporary)
                  .ok());
  EXPECT_TRUE(files_.close(temporary.handle).ok());
  const fs::path made = dir_ / name_of(temporary.name);
  ASSERT_TRUE(fs::remove(made));
  EXPECT_FALSE(files_.commit(temporary).ok());
  EXPECT_FALSE(files_.discard(temporary).ok());
  EXPECT_TRUE(entries().empty());
  // A directory in its place is not removed.
  fs::create_directory(made);
  EXPECT_FALSE(files_.discard(temporary).ok());
  EXPECT_EQ(entries(), std::vector<std::string>{name_of(temporary.name)});
  // A file there again is.
  fs::remove(made);
  write(name_of(temporary.name), "");
  EXPECT_TRUE(files_.discard(temporary).ok());
  EXPECT_TRUE(entries().empty());

  fs::create_directory(dir_ / "ADIR");
  // A directory is no file to read: it does not open, or reading it fails.
  std::uint64_t size = 0;
  if (files_.open_read(program_path("ADIR"), &handle, &size).ok()) {
    std::uint8_t byte = 0;
    std::size_t count = 0;
    EXPECT_FALSE(files_.read_at(handle, 0, &byte, 1, &count).ok());
    EXPECT_TRUE(files_.close(handle).ok());
  }
  EXPECT_EQ(entries(), std::vector<std::string>{"ADIR"});
}

}  // namespace
}  // namespace varnex
