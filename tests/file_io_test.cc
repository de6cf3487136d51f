// The host's file layer: whole-or-nothing writes, permissions, and the
// mapping of "\" paths, on a real directory.
#include "platform/file_io.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "support/memory_file_system.h"
#include "support/scratch_test.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace varnex {
namespace {

namespace fs = std::filesystem;

class HostFiles : public testing::ScratchTest {
 protected:
  // Gives a view of the text, not a copy. A literal passed here becomes a temporary string that
  // lives until the call using the span has returned; a span kept in a variable would outlast it.
  static std::span<const std::uint8_t> bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
  }

  FileSystem& files_ = host_file_system();
};

TEST_F(HostFiles, WriteCreatesOrReplacesAndLeavesNoTemporaryFile) {
  ASSERT_TRUE(write_file_atomically(files_, program_path("OUT.BBS"),
                                    bytes("first"), NewFileAccess::kDefault,
                                    Durability::kFlushed)
                  .ok());
  EXPECT_EQ(read("OUT.BBS"), "first");
  ASSERT_TRUE(write_file_atomically(files_, program_path("OUT.BBS"),
                                    bytes("second"), NewFileAccess::kDefault,
                                    Durability::kFlushed)
                  .ok());
  EXPECT_EQ(read("OUT.BBS"), "second");
  EXPECT_EQ(entries(), std::vector<std::string>{"OUT.BBS"});
}

TEST_F(HostFiles, FailedWriteLeavesTheDestinationAsItWas) {
  // A directory with a file in it cannot be replaced by a file.
  fs::create_directory(dir_ / "EXITINFO.BBS");
  write("EXITINFO.BBS/keep", "kept");
  EXPECT_FALSE(write_file_atomically(files_, program_path("EXITINFO.BBS"),
                                     bytes("new"), NewFileAccess::kOwnerOnly,
                                     Durability::kFlushed)
                   .ok());
  EXPECT_EQ(entries(), std::vector<std::string>{"EXITINFO.BBS"});
  EXPECT_EQ(read("EXITINFO.BBS/keep"), "kept");
  // A directory that is not there.
  EXPECT_FALSE(write_file_atomically(files_, program_path("NONE\\OUT.BBS"),
                                     bytes("new"), NewFileAccess::kDefault,
                                     Durability::kFlushed)
                   .ok());
}

TEST_F(HostFiles, ReadsFailForMissingFilesAndDirectories) {
  std::uint8_t buffer[8];
  std::size_t count = 99;
  EXPECT_FALSE(
      read_file_head(files_, program_path("MISSING"), buffer, &count).ok());
  fs::create_directory(dir_ / "ADIR");
  EXPECT_FALSE(
      read_file_head(files_, program_path("ADIR"), buffer, &count).ok());
  write("SHORT", "abc");
  ASSERT_TRUE(
      read_file_head(files_, program_path("SHORT"), buffer, &count).ok());
  EXPECT_EQ(count, 3u);
  std::vector<std::uint8_t> whole;
  write("LONG", std::string(10000, 'z'));
  ASSERT_TRUE(read_whole_file(files_, program_path("LONG"), &whole).ok());
  EXPECT_EQ(whole, std::vector<std::uint8_t>(10000, 'z'));
}

// Each operation of a whole-file write failing in turn: the destination
// stays as it was, the temporary file is closed and discarded, and the fault
// is the failed operation's.
TEST(WriteFileAtomically, AFailedOperationLeavesTheDestinationAsItWas) {
  const std::string create = "create D\\F";
  const std::string write = "write D\\F.~1";
  const std::string flush = "flush D\\F.~1";
  const std::string close = "close D\\F.~1";
  const std::string commit = "commit D\\F.~1";
  const std::string discard = "discard D\\F.~1";
  const struct {
    int fail_at;  // 0: none
    Durability durability;
    std::vector<std::string> log;
  } cases[] = {
      {0, Durability::kFlushed, {create, write, flush, close, commit}},
      {0, Durability::kWhole, {create, write, close, commit}},
      {1, Durability::kFlushed, {create}},
      {2, Durability::kFlushed, {create, write, close, discard}},
      {3, Durability::kFlushed, {create, write, flush, close, discard}},
      {4, Durability::kFlushed, {create, write, flush, close, discard}},
      {3, Durability::kWhole, {create, write, close, discard}},
      {5, Durability::kFlushed, {create, write, flush, close, commit, discard}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(
        ::testing::Message()
        << "failing operation " << c.fail_at << ", "
        << (c.durability == Durability::kFlushed ? "flushed" : "whole"));
    testing::MemoryFileSystem files;
    files.directories.insert("D");
    files.files["D\\F"] = testing::bytes_of("old");
    files.fail_at = c.fail_at;
    const std::uint8_t kNew[] = {'n', 'e', 'w'};
    const FileFault fault = write_file_atomically(
        files, "D\\F", kNew, NewFileAccess::kDefault, c.durability);
    const bool written = fault.ok();
    EXPECT_EQ(written, c.fail_at == 0);
    EXPECT_EQ(files.log, c.log);
    EXPECT_EQ(files.files,
              (std::map<std::string, testing::Bytes>{
                  {"D\\F", testing::bytes_of(written ? "new" : "old")}}));
    EXPECT_EQ(files.open_handles(), 0u);
    if (!written) {
      EXPECT_EQ(fault.error, FileError::kInputOutput);
      EXPECT_EQ(fault.code, 5);
    }
  }
}

TEST(WriteFileAtomically, TheFaultIsTheFirstFailuresNotTheDiscards) {
  testing::MemoryFileSystem files;
  files.directories = {"D", "D\\F"};  // nothing can be put in its place
  files.fail_at = 6;                  // the discard after the commit
  const std::uint8_t kNew[] = {'n', 'e', 'w'};
  const FileFault fault = write_file_atomically(
      files, "D\\F", kNew, NewFileAccess::kDefault, Durability::kFlushed);
  EXPECT_FALSE(fault.ok());
  EXPECT_EQ(files.log.back(), "discard D\\F.~1");
  EXPECT_EQ(fault.error, FileError::kIsDirectory);
}

#ifndef _WIN32
mode_t mode_of(const fs::path& p) {
  struct stat info;
  EXPECT_EQ(::stat(p.c_str(), &info), 0);
  return info.st_mode & 07777;
}

TEST_F(HostFiles, PermissionsOfWrittenFiles) {
  // What a file ends with, new (under two umasks) and replacing one that
  // had `before`.
  static const struct {
    const char* why;
    NewFileAccess access;
    mode_t umask;
    mode_t before;  // 0: no file there
    mode_t after;
  } cases[] = {
      // The exit-information file holds a password: never anything for
      // others; the group as the umask allows, for a door under the BBS's
      // group.
      {"new secret", NewFileAccess::kOwnerOnly, 022, 0, 0640},
      {"new secret, group may write", NewFileAccess::kOwnerOnly, 002, 0, 0660},
      {"new secret, strict umask", NewFileAccess::kOwnerOnly, 077, 0, 0600},
      {"secret over a world-readable one", NewFileAccess::kOwnerOnly, 022, 0666,
       0660},
      {"secret over an owner-only one", NewFileAccess::kOwnerOnly, 002, 0600,
       0600},
      {"secret keeps what the umask would take", NewFileAccess::kOwnerOnly, 077,
       0640, 0640},
      {"plain new file", NewFileAccess::kDefault, 022, 0, 0644},
      {"plain file over a private one", NewFileAccess::kDefault, 022, 0600,
       0644},
      // A replaced record keeps the bits it had, whatever the umask.
      {"record", NewFileAccess::kLikeExisting, 022, 0640, 0640},
      {"record readable by all", NewFileAccess::kLikeExisting, 077, 0604, 0604},
      {"new record", NewFileAccess::kLikeExisting, 022, 0, 0644},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    fs::remove(dir_ / "FILE");
    if (c.before != 0) {
      write("FILE", "old");
      ASSERT_EQ(::chmod((dir_ / "FILE").c_str(), c.before), 0);
    }
    const mode_t old_mask = ::umask(c.umask);
    const bool written =
        write_file_atomically(files_, program_path("FILE"), bytes("new"),
                              c.access, Durability::kFlushed)
            .ok();
    ::umask(old_mask);
    ASSERT_TRUE(written);
    EXPECT_EQ(mode_of(dir_ / "FILE"), c.after);
    EXPECT_EQ(read("FILE"), "new");
  }
}
#endif

}  // namespace
}  // namespace varnex
