/*
 * Keeps open directories in a fixed array whose first count_ slots are in use; none leaves before
 * release_all(), so a returned pointer keeps its directory until then.
 */
#include "platform/posix/held_directories.h"

namespace varnex::path_walk {

HeldDirectory* HeldDirectories::find(std::string_view path) {
  for (int i = 0; i < count_; ++i) {
    if (held_[i].path == path) return &held_[i];
  }
  return nullptr;
}

HeldDirectory* HeldDirectories::find(int fd) {
  for (int i = 0; i < count_; ++i) {
    if (held_[i].fd.get() == fd) return &held_[i];
  }
  return nullptr;
}

HeldDirectory* HeldDirectories::hold(std::string_view path, UniqueFd* fd) {
  if (count_ == kMax) return nullptr;
  HeldDirectory& held = held_[count_++];
  held.path.assign(path);
  held.fd = std::move(*fd);
  return &held;
}

void HeldDirectories::release_all() {
  for (int i = 0; i < count_; ++i) {
    held_[i].path.clear();
    held_[i].fd.reset();
    // hold() leaves names alone, so an old listing would pass to the slot's next directory.
    held_[i].names.clear();
  }
  count_ = 0;
}

}  // namespace varnex::path_walk
