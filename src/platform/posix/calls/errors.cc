/*
 * Sorts host error numbers into the reasons a FileFault carries and keeps the number beside the
 * reason, so that EMFILE and ENFILE share kTooManyOpenFiles yet can still be told apart.
 */
#include "platform/posix/calls/errors.h"

#include <errno.h>

namespace varnex {

FileFault fault_from_errno(int error) {
  switch (error) {
    case ENOENT:
      return {FileError::kNoSuchFile, error};
    case ENOTDIR:
      return {FileError::kNotDirectory, error};
    case EACCES:
      return {FileError::kPermissionDenied, error};
    case EPERM:
      return {FileError::kNotPermitted, error};
    case EISDIR:
      return {FileError::kIsDirectory, error};
    case ENOSPC:
      return {FileError::kNoSpace, error};
    case EDQUOT:
      return {FileError::kQuotaExceeded, error};
    case EIO:
      return {FileError::kInputOutput, error};
    case ENAMETOOLONG:
      return {FileError::kNameTooLong, error};
    case EMFILE:  // the process's limit
    case ENFILE:  // the system's
      return {FileError::kTooManyOpenFiles, error};
    case EFBIG:
      return {FileError::kFileTooLarge, error};
    case EROFS:
      return {FileError::kReadOnlyFileSystem, error};
    case ELOOP:
      return {FileError::kTooManyLinks, error};
    case ENOEXEC:
      return {FileError::kExecFormat, error};
    case ENXIO:  // a FIFO with no reader, a device that is not there
    case ENODEV:
      return {FileError::kNotRegularFile, error};
    // A number with no case above, EBUSY for instance, is still a fault: kSystem, with the number
    // as the only detail.
    default:
      return {FileError::kSystem, error};
  }
}

// errno is read when this runs, so it must come before any call that may change errno, a close
// during cleanup included.
FileFault errno_fault() { return fault_from_errno(errno); }

}  // namespace varnex
