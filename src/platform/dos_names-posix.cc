#include "platform/dos_names-posix.h"

#include <dirent.h>
#include <errno.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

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

// The directory part of `path`: "" for a bare name, "/" for one at the top.
std::string parent_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The entry of `directory` that differs from `name` in case only, the first
// in byte order when there are several. False when there is none or the
// directory cannot be read.
bool find_case_variant(const std::string& directory, std::string_view name,
                       std::string* found) {
  DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
  if (dir == nullptr) return false;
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

bool read_link(const std::string& path, std::string* target) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t got = ::readlink(path.c_str(), buffer.data(), buffer.size());
    if (got < 0) return false;
    // A target that fills the buffer may have been cut: try a larger one.
    if (static_cast<std::size_t>(got) < buffer.size()) {
      target->assign(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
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

bool resolve_destination(const std::string& path, std::string* destination,
                         struct stat* existing) {
  std::string current = path;
  struct stat info;
  int error = ::lstat(current.c_str(), &info) == 0 ? 0 : errno;
  if (worth_scanning(error)) {
    const std::size_t slash = path.rfind('/');
    const std::size_t name_at = slash == std::string::npos ? 0 : slash + 1;
    const std::string directory = resolve_existing(path.substr(0, name_at));
    const std::string_view name = std::string_view(path).substr(name_at);
    current = join(directory, name);
    std::string variant;
    error = ::lstat(current.c_str(), &info) == 0 ? 0 : errno;
    if (!name.empty() && worth_scanning(error) &&
        find_case_variant(directory, name, &variant)) {
      current = join(directory, variant);
      error = ::lstat(current.c_str(), &info) == 0 ? 0 : errno;
    }
  }
  for (int hops = 0; error == 0 && S_ISLNK(info.st_mode); ++hops) {
    if (hops == kMaxLinkHops) {
      errno = ELOOP;
      return false;
    }
    std::string target;
    if (!read_link(current, &target)) return false;
    current = !target.empty() && target.front() == '/'
                  ? target
                  : join(parent_of(current), target);
    error = ::lstat(current.c_str(), &info) == 0 ? 0 : errno;
  }
  *destination = std::move(current);
  if (existing != nullptr) {
    if (error == 0) {
      *existing = info;
    } else {
      existing->st_mode = 0;  // nothing there yet
    }
  }
  return true;
}

}  // namespace varnex::dos_names
