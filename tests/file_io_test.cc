// The host's file layer: whole-or-nothing writes, permissions, and the
// mapping of "\" paths, on a real directory.
#include "platform/file_io.h"
#include "support/scratch_test.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace varnex {
namespace {

namespace fs = std::filesystem;

class HostFiles : public testing::ScratchTest {
 protected:
  static std::span<const std::uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }

  FileSystem& files_ = host_file_system();
  FileFault fault_;
};

TEST_F(HostFiles, WriteCreatesOrReplacesAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(write_file_atomically(files_, program_path("OUT.BBS"), bytes("first"),
                                    NewFileAccess::kDefault, Durability::kFlushed, &fault_));
  EXPECT_EQ(read("OUT.BBS"), "first");
  ASSERT_TRUE(write_file_atomically(files_, program_path("OUT.BBS"), bytes("second"),
                                    NewFileAccess::kDefault, Durability::kFlushed, &fault_));
  EXPECT_EQ(read("OUT.BBS"), "second");
  EXPECT_EQ(entries(), std::vector<std::string>{"OUT.BBS"});
}

TEST_F(HostFiles, FailedWriteLeavesTheDestinationAsItWas) {
  // A directory with a file in it cannot be replaced by a file.
  fs::create_directory(dir_ / "EXITINFO.BBS");
  write("EXITINFO.BBS/keep", "kept");
  EXPECT_FALSE(write_file_atomically(files_, program_path("EXITINFO.BBS"),
                                     bytes("new"), NewFileAccess::kOwnerOnly, Durability::kFlushed, &fault_));
  EXPECT_EQ(entries(), std::vector<std::string>{"EXITINFO.BBS"});
  EXPECT_EQ(read("EXITINFO.BBS/keep"), "kept");
  // A directory that is not there.
  EXPECT_FALSE(write_file_atomically(files_, program_path("NONE\\OUT.BBS"),
                                     bytes("new"), NewFileAccess::kDefault, Durability::kFlushed, &fault_));
}

TEST_F(HostFiles, ReadsFailForMissingFilesAndDirectories) {
  std::uint8_t buffer[8];
  std::size_t count = 99;
  EXPECT_FALSE(read_file_head(files_, program_path("MISSING"), buffer, &count, &fault_));
  fs::create_directory(dir_ / "ADIR");
  EXPECT_FALSE(read_file_head(files_, program_path("ADIR"), buffer, &count, &fault_));
  write("SHORT", "abc");
  ASSERT_TRUE(read_file_head(files_, program_path("SHORT"), buffer, &count, &fault_));
  EXPECT_EQ(count, 3u);
  std::vector<std::uint8_t> whole;
  write("LONG", std::string(10000, 'z'));
  ASSERT_TRUE(read_whole_file(files_, program_path("LONG"), &whole, &fault_));
  EXPECT_EQ(whole, std::vector<std::uint8_t>(10000, 'z'));
}

#ifndef _WIN32
mode_t mode_of(const fs::path& p) {
  struct stat info;
  EXPECT_EQ(::stat(p.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST_F(HostFiles, PermissionsOfWrittenFiles) {
  const mode_t old_mask = ::umask(022);
  // The exit-information file holds a password: owner only.
  ASSERT_TRUE(write_file_atomically(files_, program_path("SECRET"), bytes("x"),
                                    NewFileAccess::kOwnerOnly, Durability::kFlushed, &fault_));
  EXPECT_EQ(mode_of(dir_ / "SECRET"), 0600u);
  ASSERT_TRUE(write_file_atomically(files_, program_path("PLAIN"), bytes("x"),
                                    NewFileAccess::kDefault, Durability::kFlushed, &fault_));
  EXPECT_EQ(mode_of(dir_ / "PLAIN"), 0644u);
  // A replaced record keeps the bits it had.
  write("RECORD", "old");
  ::chmod((dir_ / "RECORD").c_str(), 0640);
  ASSERT_TRUE(write_file_atomically(files_, program_path("RECORD"), bytes("new"),
                                    NewFileAccess::kLikeExisting, Durability::kFlushed, &fault_));
  EXPECT_EQ(mode_of(dir_ / "RECORD"), 0640u);
  // Replacing an old, world-readable EXITINFO.BBS makes it owner only.
  write("OLDEXIT", "old");
  ::chmod((dir_ / "OLDEXIT").c_str(), 0666);
  ASSERT_TRUE(write_file_atomically(files_, program_path("OLDEXIT"), bytes("new"),
                                    NewFileAccess::kOwnerOnly, Durability::kFlushed, &fault_));
  EXPECT_EQ(mode_of(dir_ / "OLDEXIT"), 0600u);
  ::umask(old_mask);
}
#endif

}  // namespace
}  // namespace varnex
