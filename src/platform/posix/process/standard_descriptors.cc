#include "platform/standard_descriptors.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

namespace varnex {

namespace {

// A descriptor for a closed standard one: /dev/null reads as empty and
// takes every write. Without it (a bare chroot), the root directory, which
// nothing can write and which reads fail on. open() gives the lowest free
// number: the closed one, as those below it are open by then. Not closed
// on exec, so a door started later gets it too.
int open_in_place_of(int descriptor) {
  int fd = ::open("/dev/null", O_RDWR | O_NOCTTY);
  if (fd < 0) fd = ::open("/", O_RDONLY | O_DIRECTORY);
  if (fd < 0 || fd == descriptor) return fd;
  // Not the lowest after all: put it where it belongs.
  const int placed = ::dup2(fd, descriptor);
  ::close(fd);
  return placed;
}

}  // namespace

void open_standard_descriptors() {
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    if (::fcntl(descriptor, F_GETFD) >= 0 || errno != EBADF) continue;
    // Nothing more can be done when neither opens; the run goes on as
    // it would have.
    open_in_place_of(descriptor);
  }
}

}  // namespace varnex
