// The reason words for a POSIX error number.
#ifndef VARNEX_PLATFORM_POSIX_CALLS_ERRORS_H_
#define VARNEX_PLATFORM_POSIX_CALLS_ERRORS_H_

#include "platform/file_fault.h"

namespace varnex {

// The fault for the host error `error`.
FileFault fault_from_errno(int error);

// The fault of the system call that just failed: errno's, read at once.
FileFault errno_fault();

}  // namespace varnex

#endif  // VARNEX_PLATFORM_POSIX_CALLS_ERRORS_H_
