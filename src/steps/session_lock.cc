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
  bool taken = env.files.lock_session(path, lock);
  // Made once, empty, the first time a door session runs in the directory,
  // and kept: a lock on a file that is replaced or removed would be lost.
  if (!taken && env.files.fault().error == FileError::kNoSuchFile) {
    const Status made =
        write_file(env.files, path, {}, NewFileAccess::kOwnerOnly,
                   Durability::kWhole, Failure::kFileNotOpened, true);
    if (!made.ok()) return made;
    taken = env.files.lock_session(path, lock);
  }
  if (!taken) return failed(Failure::kFileNotOpened, path, env.files.fault());
  // Another account's file would hold a lock that no run looks at.
  bool counts = true;
  if (*lock != -1 && !env.files.owner_counts(*lock, path, &counts)) {
    const FileFault fault = env.files.fault();
    env.files.unlock_session(*lock);
    return failed(Failure::kFileNotOpened, path, fault);
  }
  if (!counts) {
    env.files.unlock_session(*lock);
    return failed(Failure::kFileNotOpened, path,
                  {FileError::kFileOfAnotherAccount, 0});
  }
  return ok_status();
}

Status session_locked(FileSystem& files, const RunPaths& paths, bool* locked) {
  const std::string path = session_lock_path(paths);
  *locked = false;
  InputFile file(files);
  if (!file.open(path)) {
    const FileFault fault = files.fault();
    if (fault.error == FileError::kNoSuchFile) return ok_status();
    return failed(Failure::kFileNotOpened, path, fault);
  }
  bool counts = false;
  bool ok = files.owner_counts(file.handle(), path, &counts) &&
            (!counts || files.session_locked(file.handle(), locked));
  FileFault fault = files.fault();
  if (!file.close() && ok) {
    ok = false;
    fault = files.fault();
  }
  if (!ok) return failed(Failure::kFileNotOpened, path, fault);
  return ok_status();
}

}  // namespace varnex
