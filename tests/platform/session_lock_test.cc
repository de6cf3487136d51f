// A door session's lock as a host that locks files takes it
// (FileSystem::lock_opened_file): the lock file opened, the host's lock
// taken on it, and nothing left open where no lock is held.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/memory_file_system.h"

namespace varnex {
namespace {

// Files in memory that lock as such a host does, with a lock whose outcome
// each case sets.
class LockingFiles : public testing::MemoryFileSystem {
 public:
  FileFault lock_session(const std::string& path, Handle* lock) override {
    return lock_opened_file(path, take, lock);
  }

  // What the host's lock does: taken, not kept by the file system, or
  // refused with a fault.
  static inline bool keeps_locks = true;
  static inline FileFault refusal = kNoFault;

 private:
  static FileFault take(Handle /*file*/, bool* taken) {
    *taken = keeps_locks && refusal.ok();
    return refusal;
  }
};

constexpr char kLockFile[] = "D\\VARNEX.LCK";

TEST(SessionLock, NothingStaysOpenUnlessTheLockIsHeld) {
  static const struct {
    const char* why;
    bool there;         // whether the lock file is there
    bool keeps_locks;   // whether its file system keeps locks
    FileError refusal;  // the lock's own failure, or kNone
    int fail_at;        // the operation of the file system failed, or 0
    FileError error;    // what lock_session returns
    bool held;
    bool closed;  // whether the file opened is closed again at once
  } cases[] = {
      {"held", true, true, FileError::kNone, 0, FileError::kNone, true, false},
      {"a file system without locks", true, false, FileError::kNone, 0,
       FileError::kNone, false, true},
      // Nothing was written through it: its failed close changes nothing.
      {"without locks, the close failing", true, false, FileError::kNone, 2,
       FileError::kNone, false, true},
      {"refused", true, true, FileError::kNotPermitted, 0,
       FileError::kNotPermitted, false, true},
      {"no lock file", false, true, FileError::kNone, 0, FileError::kNoSuchFile,
       false, false},
      {"the open failing", true, true, FileError::kNone, 1,
       FileError::kInputOutput, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    LockingFiles files;
    files.directories.insert("D");
    if (c.there) files.files[kLockFile] = {};
    files.fail_at = c.fail_at;
    LockingFiles::keeps_locks = c.keeps_locks;
    LockingFiles::refusal = {c.refusal, 0};
    FileSystem::Handle lock = FileSystem::kNoHandle;
    const FileFault fault = files.lock_session(kLockFile, &lock);
    EXPECT_EQ(fault.error, c.error);
    EXPECT_EQ(lock != FileSystem::kNoHandle, c.held);
    EXPECT_EQ(files.open_handles(), c.held ? 1u : 0u);
    std::vector<std::string> log = {"open D\\VARNEX.LCK"};
    if (c.closed) log.push_back("close D\\VARNEX.LCK");
    EXPECT_EQ(files.log, log);
    // Letting it go closes what is held, and is nothing otherwise.
    files.fail_at = 0;
    files.unlock_session(lock);
    EXPECT_EQ(files.open_handles(), 0u);
    EXPECT_EQ(files.log.size(), log.size() + (c.held ? 1 : 0));
  }
}

}  // namespace
}  // namespace varnex
