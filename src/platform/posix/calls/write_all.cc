/*
 * Loops over sys::write until the buffer is used up; size 0 succeeds without a write.
 */
#include "platform/posix/calls/write_all.h"

#include <errno.h>
#include <unistd.h>

#include "platform/posix/calls/system_calls.h"

namespace varnex {

bool write_all(int fd, const void* data, std::size_t size) {
  const char* next = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t put = sys::write(fd, next, size);
    if (put <= 0) return false;
    // Of 10 bytes with 4 taken, the next write starts at byte 4 with 6 left.
    next += put;
    size -= static_cast<std::size_t>(put);
  }
  return true;
}

}  // namespace varnex
