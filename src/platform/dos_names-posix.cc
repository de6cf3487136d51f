#include "platform/dos_names-posix.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

#include "platform/system_calls-posix.h"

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

// The first in byte order of the names given to it that differ from `name`
// in case only.
class VariantSearch {
 public:
  VariantSearch(std::string_view name, std::string* found)
      : name_(name), found_(found) {}

  void take(std::string_view candidate) {
    // string_view compares bytes as unsigned values, as memcmp does.
    if (same_name(candidate, name_) && (!any_ || candidate < *found_)) {
      *found_ = std::string(candidate);
      any_ = true;
    }
  }
  int result() const { return any_ ? 0 : ENOENT; }

 private:
  std::string_view name_;
  std::string* found_;
  bool any_ = false;
};

// Hands each name of `names` (each followed by a zero byte) to `take`.
template <typename Take>
void each_name(std::string_view names, Take take) {
  for (std::size_t at = 0; at < names.size();) {
    const std::size_t end = names.find('\0', at);
    take(names.substr(at, end - at), at);
    at = end + 1;
  }
}

// Where `name` starts in `names`, or npos.
std::size_t position_of(std::string_view names, std::string_view name) {
  std::size_t found = std::string_view::npos;
  each_name(names, [&](std::string_view kept, std::size_t at) {
    if (kept == name && found == std::string_view::npos) found = at;
  });
  return found;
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
  VariantSearch search(name, found);
  const int error = read_names(
      directory_fd, [&search](std::string_view entry) { search.take(entry); });
  return error != 0 ? error : search.result();
}

int find_case_variants_at(int directory_fd, std::string_view name,
                          std::vector<std::string>* found) {
  found->clear();
  return read_names(directory_fd, [&](std::string_view entry) {
    if (entry != name && same_name(entry, name)) found->emplace_back(entry);
  });
}

int Listing::find_case_variant(int directory_fd, std::string_view name,
                               std::string* found) {
  read_afresh_ = state_ != State::kKept;
  if (state_ == State::kTooLarge) {
    return find_case_variant_at(directory_fd, name, found);
  }
  VariantSearch search(name, found);
  if (state_ == State::kKept) {
    each_name(kept(), [&search](std::string_view entry, std::size_t) {
      search.take(entry);
    });
    return search.result();
  }
  // The first look-up searches while it reads.
  size_ = 0;
  bool room = true;
  const int error = read_names(directory_fd, [&](std::string_view entry) {
    search.take(entry);
    room = room && keep(entry);
  });
  if (error != 0) {
    size_ = 0;
    return error;
  }
  state_ = room ? State::kKept : State::kTooLarge;
  return search.result();
}

int Listing::find_case_variants(int directory_fd, std::string_view name,
                                std::vector<std::string>* found) {
  if (state_ != State::kKept) {
    // Read as the first look-up of a name reads it, then taken from there.
    std::string first;
    const int error = find_case_variant(directory_fd, name, &first);
    if (error != 0 && error != ENOENT) return error;
    if (state_ == State::kTooLarge) {
      return find_case_variants_at(directory_fd, name, found);
    }
  }
  found->clear();
  each_name(kept(), [&](std::string_view entry, std::size_t) {
    if (entry != name && same_name(entry, name)) found->emplace_back(entry);
  });
  return 0;
}

bool Listing::keep(std::string_view name) {
  if (name.size() >= kMaxKept - size_) return false;
  std::memcpy(names_ + size_, name.data(), name.size());
  size_ += name.size();
  names_[size_++] = '\0';
  return true;
}

void Listing::add(std::string_view name) {
  // An unread directory is read with the name; a large one at each look.
  if (state_ != State::kKept ||
      position_of(kept(), name) != std::string_view::npos) {
    return;
  }
  if (!keep(name)) state_ = State::kTooLarge;
}

void Listing::remove(std::string_view name) {
  if (state_ != State::kKept) return;
  const std::size_t at = position_of(kept(), name);
  if (at == std::string_view::npos) return;
  const std::size_t end = at + name.size() + 1;
  std::memmove(names_ + at, names_ + end, size_ - end);
  size_ -= end - at;
}

void Listing::clear() {
  state_ = State::kUnread;
  size_ = 0;
}

}  // namespace varnex::dos_names
