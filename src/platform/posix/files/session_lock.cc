#include "platform/posix/files/session_lock.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/file.h>

#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"

namespace varnex::session_lock {
namespace {

// The whole file, whatever its length.
struct flock whole_file(short type) {
  struct flock range = {};
  range.l_type = type;
  range.l_whence = SEEK_SET;
  range.l_start = 0;
  range.l_len = 0;
  return range;
}

// Errors of a file system that keeps no locks.
bool no_locks(int error) {
  return error == ENOLCK || error == EOPNOTSUPP || error == ENOTSUP ||
         error == ENOSYS;
}

// The outcome of a lock call that failed with `error`: none where the file
// system keeps no locks.
FileFault refused(int error) {
  return no_locks(error) ? kNoFault : fault_from_errno(error);
}

}  // namespace

FileFault take(int fd, bool* taken) {
  *taken = false;
#if defined(F_OFD_SETLK)
  struct flock range = whole_file(F_RDLCK);
  if (interrupted_again(::fcntl, fd, F_OFD_SETLK, &range) == 0) {
    *taken = true;
    return kNoFault;
  }
  if (errno != EINVAL) return refused(errno);
#endif
  if (interrupted_again(::flock, fd, LOCK_SH | LOCK_NB) == 0) {
    *taken = true;
    return kNoFault;
  }
  return refused(errno);
}

FileFault held_elsewhere(int fd, bool* held) {
  *held = false;
#if defined(F_OFD_GETLK)
  struct flock range = whole_file(F_WRLCK);
  if (::fcntl(fd, F_OFD_GETLK, &range) == 0) {
    *held = range.l_type != F_UNLCK;
    return kNoFault;
  }
  if (errno != EINVAL) return refused(errno);
#endif
  // flock tells only by trying: a lock of this description's own is let
  // go at once.
  if (interrupted_again(::flock, fd, LOCK_EX | LOCK_NB) == 0) {
    ::flock(fd, LOCK_UN);
    return kNoFault;
  }
  if (errno == EWOULDBLOCK) {
    *held = true;
    return kNoFault;
  }
  return refused(errno);
}

}  // namespace varnex::session_lock
