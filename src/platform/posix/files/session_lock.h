// The lock of a door session on POSIX: an open file description lock
// (read) on the whole of the session's lock file, taken by a descriptor that
// closes on exec; flock where the kernel has no such locks. A lock of either
// kind only advises: reading the file is never stopped. A lock holds only as
// far as the file system carries it.
#ifndef VARNEX_PLATFORM_POSIX_FILES_SESSION_LOCK_H_
#define VARNEX_PLATFORM_POSIX_FILES_SESSION_LOCK_H_

#include "platform/file_fault.h"

namespace varnex::session_lock {

// Takes the lock on the open file `fd`. Fails when the file system refused
// it for a reason other than having no locks (then `*taken` is false and
// the call succeeds).
FileFault take(int fd, bool* taken);

// Whether another open file description holds a lock on `fd`'s file.
FileFault held_elsewhere(int fd, bool* held);

}  // namespace varnex::session_lock

#endif  // VARNEX_PLATFORM_POSIX_FILES_SESSION_LOCK_H_
