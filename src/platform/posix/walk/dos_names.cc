#include "platform/posix/walk/dos_names.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "platform/posix/calls/system_calls.h"

namespace varnex::dos_names {
namespace {

char folded(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Hands every entry's name of the directory open as `directory_fd` to
// `take`; 0, or the host's error.
template <typename Take>
int read_names(int directory_fd, Take take) {
  // A directory held open for its other uses may not be readable through
  // that descriptor; this one is for the reading alone.
  const int fd = sys::openat(directory_fd, ".",
                             O_RDONLY | O_DIRECTORY | O_CLOEXEC, mode_t{0});
  if (fd < 0) return errno;
#if defined(__linux__)
  const UniqueFd owned(fd);
  // The kernel's records, read straight into a buffer on the stack: no
  // stream of the C library, and no heap.
  alignas(struct dirent64) unsigned char buffer[16 * 1024];
  constexpr std::size_t kNameAt = offsetof(struct dirent64, d_name);
  for (;;) {
    const ssize_t got = sys::getdents(fd, buffer, sizeof buffer);
    if (got < 0) return errno;
    if (got == 0) return 0;
    const auto end = static_cast<std::size_t>(got);
    for (std::size_t at = 0; at < end;) {
      const auto* entry = reinterpret_cast<const struct dirent64*>(buffer + at);
      const std::size_t size = entry->d_reclen;
      if (size <= kNameAt || size > end - at) return EIO;
      take(std::string_view(entry->d_name,
                            ::strnlen(entry->d_name, size - kNameAt)));
      at += size;
    }
  }
#else
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    const int error = errno;
    sys::close(fd);
    return error;
  }
  errno = 0;
  while (const dirent* entry = ::readdir(dir)) take(entry->d_name);
  const int error = errno;
  ::closedir(dir);
  return error;
#endif
}

// The names given to it that differ from `name` in case only, kept in byte
// order.
class VariantSearch {
 public:
  VariantSearch(std::string_view name, std::vector<std::string>* found)
      : name_(name), found_(found) {
    found_->clear();
  }

  void take(std::string_view candidate) {
    if (!same_name(candidate, name_)) return;
    // string_view compares bytes as unsigned values, as memcmp does.
    const auto at = std::lower_bound(
        found_->begin(), found_->end(), candidate,
        [](const std::string& a, std::string_view b) { return a < b; });
    found_->insert(at, std::string(candidate));
  }
  int result() const { return found_->empty() ? ENOENT : 0; }

 private:
  std::string_view name_;
  std::vector<std::string>* found_;
};

}  // namespace

bool same_name(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (folded(a[i]) != folded(b[i])) return false;
  }
  return true;
}

int list_names(int directory_fd, std::vector<std::string>* names) {
  names->clear();
  return read_names(directory_fd, [names](std::string_view entry) {
    names->emplace_back(entry);
  });
}

void find_case_variants_in(const std::vector<std::string>& names,
                           std::string_view name,
                           std::vector<std::string>* found) {
  VariantSearch search(name, found);
  for (const std::string& entry : names) search.take(entry);
}

int find_case_variants_at(int directory_fd, std::string_view name,
                          std::vector<std::string>* found) {
  VariantSearch search(name, found);
  const int error = read_names(
      directory_fd, [&search](std::string_view entry) { search.take(entry); });
  return error != 0 ? error : search.result();
}

}  // namespace varnex::dos_names
