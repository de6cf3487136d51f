// The directory a path walk is in (path_walk.h).
//
// The top of a walk, "/" or the current directory, is not opened until the
// walk needs it as a directory of its own (its status through a
// descriptor, its names, a link's judgment, the directory a write ends
// in): a name looked up there goes from the current directory, with "/"
// before it for "/". A walk that goes on below the top is spared opening
// and closing it, two system calls of every file a run reads or writes.
#ifndef VARNEX_PLATFORM_POSIX_WALK_WALK_DIRECTORY_H_
#define VARNEX_PLATFORM_POSIX_WALK_WALK_DIRECTORY_H_

#include <sys/stat.h>

#include <string>
#include <utility>

#include "platform/posix/calls/system_calls.h"

namespace varnex {

class WalkDirectory {
 public:
  // To the top: "/" when `root`, otherwise the current directory.
  void go_to_top(bool root);
  // Into `directory`, open.
  void go_into(UniqueFd directory);

  // The descriptor to look `name` up from, together with here(name).
  int fd() const;
  const char* here(const std::string& name);

  // The directory, open; -1, with errno set, when the top cannot be.
  int opened();
  // Its status; 0, or -1 with errno set. The top is looked at by name.
  int look(struct stat* info) const;
  // Hands the directory over, once opened().
  UniqueFd release() { return std::move(open_); }

 private:
  bool at_top_ = false;
  bool top_is_root_ = false;
  UniqueFd open_;          // the directory, unless at_top_
  std::string from_root_;  // here()'s name with "/" before it
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_POSIX_WALK_WALK_DIRECTORY_H_
