#include "platform/win32/session_lock.h"

#include "platform/win32/faults.h"

namespace varnex::session_lock {
namespace {

// The byte locked: past the end of any session file.
OVERLAPPED locked_byte() {
  OVERLAPPED at = {};
  at.Offset = 0;
  at.OffsetHigh = 0x40000000;
  return at;
}

bool lock(HANDLE file) {
  OVERLAPPED at = locked_byte();
  return LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY,
                    0, 1, 0, &at) != 0;
}

// Errors of a file system that keeps no locks.
bool no_locks(DWORD error) {
  return error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION;
}

// The outcome of a lock call that failed with `error`: none where the file
// system keeps no locks.
FileFault refused(DWORD error) {
  return no_locks(error) ? kNoFault : fault_from_error(error);
}

}  // namespace

FileFault take(HANDLE file, bool* taken) {
  *taken = lock(file);
  return *taken ? kNoFault : refused(GetLastError());
}

FileFault held_elsewhere(HANDLE file, bool* held) {
  *held = false;
  if (lock(file)) {
    OVERLAPPED at = locked_byte();
    UnlockFileEx(file, 0, 1, 0, &at);
    return kNoFault;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    *held = true;
    return kNoFault;
  }
  return refused(error);
}

}  // namespace varnex::session_lock
