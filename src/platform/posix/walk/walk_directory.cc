/*
 * Stands for the directory a walk is in by handing out a descriptor and a name that fit together,
 * and keeps the top unopened until opened() is called.
 */
#include "platform/posix/walk/walk_directory.h"

#include <fcntl.h>

namespace varnex {

void WalkDirectory::go_to_top(bool root) {
  open_.reset();
  at_top_ = true;
  top_is_root_ = root;
}

void WalkDirectory::go_into(UniqueFd directory) {
  open_ = std::move(directory);
  at_top_ = false;
}

int WalkDirectory::fd() const { return at_top_ ? AT_FDCWD : open_.get(); }

const char* WalkDirectory::here(const std::string& name) {
  if (!at_top_ || !top_is_root_) return name.c_str();
  // An absolute name makes the lookup ignore the descriptor, so "etc" is found as "/etc"; the
  // pointer holds until the next call.
  from_root_.assign(1, '/').append(name);
  return from_root_.c_str();
}

int WalkDirectory::opened() {
  if (at_top_) {
    const int fd = sys::openat(AT_FDCWD, top_is_root_ ? "/" : ".",
                               kDirectoryOnly, mode_t{0});
    if (fd < 0) return -1;
    go_into(UniqueFd(fd));
  }
  return open_.get();
}

int WalkDirectory::look(struct stat* info) const {
  if (at_top_) return sys::fstatat(AT_FDCWD, top_is_root_ ? "/" : ".", info, 0);
  return sys::fstat(open_.get(), info);
}

}  // namespace varnex
