#include "platform/dos_names-posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace varnex::dos_names {
namespace {

char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// 0 when something is there under exactly `path`, otherwise lstat's errno.
int lookup_error(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 ? 0 : errno;
}

// Whether a failed lookup may have missed only for the spelling's sake; any
// other failure (no access, a name too long) would fail the same way for
// every case-variant.
bool worth_scanning(int error) { return error == ENOENT || error == ENOTDIR; }

// `name` in `directory`; an empty directory is the current one.
std::string join(std::string_view directory, std::string_view name) {
  std::string joined(directory);
  if (!joined.empty() && joined.back() != '/') joined.push_back('/');
  joined.append(name);
  return joined;
}

// Reads `dir` to its end for find_case_variant, and closes it.
bool scan_for_variant(DIR* dir, std::string_view name, std::string* found) {
  bool any = false;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view candidate(entry->d_name);
    // string_view compares bytes as unsigned values, as memcmp does.
    if (same_name(candidate, name) && (!any || candidate < *found)) {
      *found = std::string(candidate);
      any = true;
    }
  }
  ::closedir(dir);
  return any;
}

bool find_case_variant(const std::string& directory, std::string_view name,
                       std::string* found) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
  return scan_for_variant(dir, name, found);
}

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

std::string resolve_existing(const std::string& path) {
  if (path.empty() || !worth_scanning(lookup_error(path))) return path;
  std::string resolved = path.front() == '/' ? "/" : "";
  std::size_t at = 0;
  while (at < path.size()) {
    if (path[at] == '/') {
      ++at;
      continue;
    }
    std::size_t end = path.find('/', at);
    if (end == std::string::npos) end = path.size();
    const std::string_view name(path.data() + at, end - at);
    std::string next = join(resolved, name);
    const int error = lookup_error(next);
    if (error != 0) {
      std::string variant;
      if (!worth_scanning(error) ||
          !find_case_variant(resolved, name, &variant)) {
        // Nothing below a missing component can exist: the rest as spelled.
        return join(resolved, std::string_view(path).substr(at));
      }
      next = join(resolved, variant);
    }
    resolved = std::move(next);
    at = end;
  }
  if (path.back() == '/' && resolved.back() != '/') resolved.push_back('/');
  return resolved;
}

bool find_case_variant_at(int directory_fd, std::string_view name,
                          std::string* found) {
  // A directory held open for its other uses may not be readable through
  // that descriptor; this one is for the scan alone.
  const int fd =
      ::openat(directory_fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return false;
  }
  return scan_for_variant(dir, name, found);
}

}  // namespace varnex::dos_names
