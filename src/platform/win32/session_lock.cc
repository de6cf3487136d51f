#include "platform/win32/session_lock.h"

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

}  // namespace

bool take(HANDLE file, bool* taken) {
  *taken = lock(file);
  return *taken || no_locks(GetLastError());
}

bool held_elsewhere(HANDLE file, bool* held) {
  *held = false;
  if (lock(file)) {
    OVERLAPPED at = locked_byte();
    UnlockFileEx(file, 0, 1, 0, &at);
    return true;
  }
  const DWORD error = GetLastError();
  if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING) {
    *held = true;
    return true;
  }
  return no_locks(error);
}

}  // namespace varnex::session_lock
