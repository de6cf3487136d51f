// The directories a run writes into, each walked and judged once and then
// held open for the run's later files in the same directory, with the names
// read from it (see dos_names::Listing).
//
// A directory is held under the text of the path that led to it. A later
// file whose path has that same directory part goes into the directory held,
// without a second walk: if the directory is renamed, removed or replaced
// (by another directory, or by a link) between two files, the later files
// still go into the one that was judged, or fail there, and never where the
// new entry leads. The run releases every directory when it ends.
#ifndef VARNEX_PLATFORM_POSIX_HELD_DIRECTORIES_H_
#define VARNEX_PLATFORM_POSIX_HELD_DIRECTORIES_H_

#include <string>
#include <string_view>
#include <utility>

#include "platform/posix/dos_names.h"
#include "platform/posix/system_calls.h"

namespace varnex::path_walk {

// A directory descriptor that its holder closes, or one borrowed from the
// held directories, which close it themselves.
class DirectoryFd {
 public:
  DirectoryFd() = default;
  // The one moved from holds nothing after.
  DirectoryFd(DirectoryFd&& other) noexcept
      : owned_(std::move(other.owned_)), fd_(std::exchange(other.fd_, -1)) {}
  DirectoryFd& operator=(DirectoryFd&& other) noexcept {
    if (this != &other) {
      owned_ = std::move(other.owned_);
      fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
  }

  void own(int fd) {
    owned_.reset(fd);
    fd_ = fd;
  }
  void borrow(int fd) {
    owned_.reset();
    fd_ = fd;
  }
  void reset() { own(-1); }
  // Gives the descriptor up; a borrowed one stays open.
  int release() {
    owned_.release();
    return std::exchange(fd_, -1);
  }
  // Moves a descriptor of its own out, to be held; nothing when borrowed.
  UniqueFd take_owned() {
    if (!owned_.valid()) return {};
    fd_ = -1;
    return std::move(owned_);
  }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  bool borrowed() const { return fd_ >= 0 && !owned_.valid(); }

 private:
  UniqueFd owned_;
  int fd_ = -1;
};

struct HeldDirectory {
  std::string path;  // the directory part of the host paths it serves
  UniqueFd fd;
  dos_names::Listing names;
};

class HeldDirectories {
 public:
  // A run writes into the door directory and the record's; more are walked
  // each time.
  static constexpr int kMax = 4;

  // The directory held for the directory part `path`, or nullptr.
  HeldDirectory* find(std::string_view path);
  // The directory held as `fd`, or nullptr.
  HeldDirectory* find(int fd);
  // Holds `*fd` as the directory of `path`, or leaves it where it is when
  // the table is full: nullptr.
  HeldDirectory* hold(std::string_view path, UniqueFd* fd);
  // Closes every directory held.
  void release_all();

 private:
  HeldDirectory held_[kMax];
  int count_ = 0;
};

}  // namespace varnex::path_walk

#endif  // VARNEX_PLATFORM_POSIX_HELD_DIRECTORIES_H_
