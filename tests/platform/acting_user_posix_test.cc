// The POSIX file layer judges each file as the user the process acts as at
// that moment, not as the one it acted as at an earlier call: a process
// that writes as root and then forks a child that takes another account must
// not let that child replace what
// only root may write.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/file_io.h"
#include "platform/file_system.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

constexpr uid_t kNobody = 65534;

class ActingUser : public testing::ScratchTest {
 protected:
  // Writes `text` as `name` in the test directory; why it failed, or kNone.
  FileError write_text(const std::string& name, const std::string& text) {
    const std::span<const std::uint8_t> bytes(
        reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return write_file_atomically(files_, dir_.string() + "\\" + name, bytes,
                                 NewFileAccess::kLikeExisting,
                                 Durability::kFlushed)
        .error;
  }

  FileSystem& files_ = host_file_system();
};

TEST_F(ActingUser, AChildThatBecameNobodyIsJudgedAsNobody) {
  if (::geteuid() != 0) GTEST_SKIP() << "becoming nobody needs root";
  // The directory is nobody's, so nobody may rename into it: only the
  // file's own bits can refuse the replacement.
  std::filesystem::create_directories(dir_ / "door");
  ASSERT_EQ(::chown((dir_ / "door").c_str(), kNobody, kNobody), 0);
  write("door/RECORD", "old");
  ASSERT_EQ(::chown((dir_ / "door/RECORD").c_str(), 0, 0), 0);
  ASSERT_EQ(::chmod((dir_ / "door/RECORD").c_str(), 0644), 0);
  // As root first, a replacement that asks whose the file is.
  write("MINE", "mine");
  ASSERT_EQ(write_text("MINE", "root's"), FileError::kNone);

  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(99);
    ::_exit(static_cast<int>(write_text("door\\RECORD", "new")));
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 99) << "the child could not become nobody";
  EXPECT_EQ(static_cast<FileError>(WEXITSTATUS(status)),
            FileError::kPermissionDenied);
  EXPECT_EQ(read("door/RECORD"), "old");
}

}  // namespace
}  // namespace varnex
