// Writing a whole buffer to a POSIX descriptor, for files and streams alike.
#ifndef VARNEX_PLATFORM_POSIX_CALLS_WRITE_ALL_H_
#define VARNEX_PLATFORM_POSIX_CALLS_WRITE_ALL_H_

#include <cstddef>

namespace varnex {

// Writes all `size` bytes of `data` to `fd`, going on after a write that
// was interrupted by a signal or took only part of them. False when a write
// fails (errno says why) or takes nothing.
bool write_all(int fd, const void* data, std::size_t size);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_POSIX_CALLS_WRITE_ALL_H_
