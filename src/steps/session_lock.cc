#include "steps/session_lock.h"

#include "platform/file_io.h"
#include "steps/session_file.h"
#include "steps/step_support.h"

namespace varnex {

std::string session_lock_path(const RunPaths& paths) {
  return std::string(paths.directory).append(kSessionLockFileName);
}

Status lock_session(const RunPaths& paths, RunEnvironment& env,
                    FileSystem::Handle* lock) {
  const std::string path = session_lock_path(paths);
  FileFault fault = env.files.lock_session(path, lock);
  // Made once, empty, the first time a door session runs in the directory,
  // and kept: a lock on a file that is replaced or removed would be lost.
  if (fault.error == FileError::kNoSuchFile) {
    const Status made =
        write_file(env.files, path, {}, NewFileAccess::kOwnerOnly,
                   Durability::kWhole, Failure::kFileNotOpened, true);
    if (!made.ok()) return made;
    fault = env.files.lock_session(path, lock);
  }
  if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
  // Another account's file would hold a lock that no run looks at.
  bool trusted = true;
  if (*lock != FileSystem::kNoHandle) {
    fault = env.files.owner_trusted(*lock, path, &trusted);
  }
  if (!fault.ok() || !trusted) {
    // Let go here, and so not again by the run.
    env.files.unlock_session(*lock);
    *lock = FileSystem::kNoHandle;
    return failed(
        Failure::kFileNotOpened, path,
        fault.ok() ? FileFault{FileError::kFileOfAnotherAccount, 0} : fault);
  }
  return ok_status();
}

Status session_locked(FileSystem& files, const RunPaths& paths, bool* locked) {
  const std::string path = session_lock_path(paths);
  *locked = false;
  InputFile file(files);
  FileFault fault = file.open(path);
  if (fault.error == FileError::kNoSuchFile) return ok_status();
  if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
  bool trusted = false;
  fault = files.owner_trusted(file.handle(), path, &trusted);
  if (fault.ok() && trusted)
    fault = files.session_locked(file.handle(), locked);
  const FileFault closed = file.close();
  if (fault.ok()) fault = closed;
  if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
  return ok_status();
}

}  // namespace varnex
