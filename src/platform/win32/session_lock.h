// The lock of a door session on Windows: one byte far past the end of the
// session's lock file, taken on a handle that shares reading, writing and
// deleting, so that the file itself can still be read, replaced and
// removed. A lock holds only as far as the file system carries it.
#ifndef VARNEX_PLATFORM_WIN32_SESSION_LOCK_H_
#define VARNEX_PLATFORM_WIN32_SESSION_LOCK_H_

#include "platform/file_fault.h"
#include "platform/win32/windows_api.h"

namespace varnex::session_lock {

// Takes the lock on the open file `file`. Fails when it was refused for a
// reason other than the file system's keeping no locks (then `*taken` is
// false and the call succeeds).
FileFault take(HANDLE file, bool* taken);

// Whether another handle holds the lock on `file`'s file.
FileFault held_elsewhere(HANDLE file, bool* held);

}  // namespace varnex::session_lock

#endif  // VARNEX_PLATFORM_WIN32_SESSION_LOCK_H_
