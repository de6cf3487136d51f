#include "platform/dos_names-posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/system_calls-posix.h"

namespace varnex::dos_names {
namespace {

char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Reads `dir` to its end for find_case_variant_at, and closes it: 0 when
// a variant was found, ENOENT when there is none, or readdir's error.
int scan_for_variant(DIR* dir, std::string_view name, std::string* found) {
  bool any = false;
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    // string_view compares bytes as unsigned values, as memcmp does.
    if (same_name(candidate, name) && (!any || candidate < *found)) {
      *found = std::string(candidate);
      any = true;
    }
  }
  const int error = errno;
  ::closedir(dir);
  if (error != 0) return error;
  return any ? 0 : ENOENT;
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

int find_case_variant_at(int directory_fd, std::string_view name,
                         std::string* found) {
  // A directory held open for its other uses may not be readable through
  // that descriptor; this one is for the scan alone.
  const int fd = sys::openat(directory_fd, ".",
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC, mode_t{0});
  if (fd < 0) return errno;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    sys::close(fd);
    return error;
  }
  return scan_for_variant(dir, name, found);
}

}  // namespace varnex::dos_names
