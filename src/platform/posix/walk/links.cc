#include "platform/posix/walk/links.h"

#include <fcntl.h>
#include <unistd.h>

#include <vector>

#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"

namespace varnex::links {
namespace {

#if defined(O_PATH)
constexpr int kLinkItself = O_PATH | O_NOFOLLOW | O_CLOEXEC;
#endif

constexpr FileFault kNotTrusted = {FileError::kLinkNotTrusted, 0};

}  // namespace

FileFault read_link(int directory_fd, const std::string& name,
                    std::string* target, uid_t* owner) {
  struct stat info;
#if defined(O_PATH)
  const UniqueFd link(
      sys::openat(directory_fd, name.c_str(), kLinkItself, mode_t{0}));
  if (!link.valid()) return errno_fault();
  if (sys::fstat(link.get(), &info) != 0) return errno_fault();
  const int directory = link.get();
  const char* const in_directory = "";
#else
  // No way to open a link itself: its status and its target are read by
  // name, and a link swapped in between is judged by the first.
  if (sys::fstatat(directory_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) !=
      0) {
    return errno_fault();
  }
  const int directory = directory_fd;
  const char* const in_directory = name.c_str();
#endif
  // A directory or file put there since the first look.
  if (!S_ISLNK(info.st_mode)) return fault_from_errno(ENOTDIR);
  // A link with a second name may stand anywhere its owner never put it:
  // anyone may give root's link a name in his own directory, where a
  // host lets hard links be made to files of others.
  if (info.st_nlink > 1) return kNotTrusted;
  *owner = info.st_uid;
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t got =
        sys::readlinkat(directory, in_directory, buffer.data(), buffer.size());
    if (got < 0) return errno_fault();
    // A target that fills the buffer may have been cut: try a larger one.
    if (static_cast<std::size_t>(got) < buffer.size()) {
      target->assign(buffer.data(), static_cast<std::size_t>(got));
      return kNoFault;
    }
    buffer.resize(buffer.size() * 2);
  }
}

FileFault leads_to_its_owner(uid_t owner, int directory_fd, bool at_file,
                             const struct stat* file) {
  if (file != nullptr && file->st_uid == owner) return kNoFault;
  struct stat info;
  if (sys::fstat(directory_fd, &info) != 0) return errno_fault();
  if (info.st_uid == owner) return kNoFault;
  if (!at_file) {
    const UniqueFd holder(
        sys::openat(directory_fd, "..", kDirectoryOnly, mode_t{0}));
    if (!holder.valid()) return errno_fault();
    if (sys::fstat(holder.get(), &info) != 0) return errno_fault();
    if (info.st_uid == owner) return kNoFault;
  }
  return kNotTrusted;
}

std::string path_of_target(std::string_view link_path,
                           const std::string& target) {
  if (!target.empty() && target.front() == '/') return target;
  const std::size_t slash = link_path.rfind('/');
  if (slash == std::string_view::npos) return target;
  // "/" kept for a link at the top.
  std::string joined(link_path.substr(0, slash == 0 ? 1 : slash));
  if (joined.back() != '/') joined.push_back('/');
  return joined.append(target);
}

}  // namespace varnex::links
