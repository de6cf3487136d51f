// POSIX side of the file layer: "\" in a path is taken as "/", names are
// found as DOS would find them whatever their case, and a file written
// through a symbolic link replaces the link's target (see dos_names-posix.h).
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <map>
#include <string>

#include "platform/dos_names-posix.h"
#include "platform/file_system.h"

namespace varnex {
namespace {

std::string host_path(const std::string& path) {
  std::string mapped = path;
  for (char& c : mapped) {
    if (c == '\\') c = '/';
  }
  return mapped;
}

// The temporary file's name: the destination's with a suffix that holds the
// process id and a counter, so parallel runs on one directory never meet.
std::string temporary_name(const std::string& path, unsigned attempt) {
  static const unsigned long process = static_cast<unsigned long>(::getpid());
  std::string name = path + ".~";
  char digits[24];
  name.append(digits,
              std::to_chars(digits, digits + sizeof digits, process, 16).ptr);
  name.push_back('-');
  name.append(digits, std::to_chars(digits, digits + sizeof digits, attempt).ptr);
  return name;
}

FileFault fault_from_errno(int error) {
  switch (error) {
    case ENOENT:
    case ENOTDIR:
      return {FileError::kNoSuchFile, error};
    case EACCES:
    case EPERM:
      return {FileError::kPermissionDenied, error};
    case EISDIR:
      return {FileError::kIsDirectory, error};
    case ENOSPC:
    case EDQUOT:
      return {FileError::kNoSpace, error};
    case EFBIG:
      return {FileError::kFileTooLarge, error};
    case EROFS:
      return {FileError::kReadOnlyFileSystem, error};
    case ELOOP:
      return {FileError::kTooManyLinks, error};
    default:
      return {FileError::kSystem, error};
  }
}

class PosixFileSystem : public FileSystem {
 public:
  FileFault fault() const override { return fault_from_errno(last_errno_); }

  bool open_read(const std::string& path, Handle* handle) override {
    const std::string exact = host_path(path);
    int fd = open_for_reading(exact);
    // The exact spelling is tried first; only a name that is not there is
    // looked for in another case.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
      const std::string resolved = dos_names::resolve_existing(exact);
      if (resolved != exact) fd = open_for_reading(resolved);
    }
    if (fd < 0) return failed();
    // A directory opens for reading too; reading it fails with EISDIR.
    *handle = fd;
    return true;
  }

  long long read_at(Handle handle, std::uint64_t offset, std::uint8_t* buffer,
                    std::size_t size) override {
    ssize_t got;
    do {
      got = ::pread(handle, buffer, size, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    if (got < 0) last_errno_ = errno;
    return got;
  }

  bool write(Handle handle, const std::uint8_t* data,
             std::size_t size) override {
    while (size > 0) {
      const ssize_t put = ::write(handle, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put <= 0) return failed();
      data += put;
      size -= static_cast<std::size_t>(put);
    }
    return true;
  }

  bool flush(Handle handle) override { return ::fsync(handle) == 0; }

  bool close(Handle handle) override {
    // After an interrupted close the descriptor is gone on Linux; retrying
    // could close another file.
    return ::close(handle) == 0 || errno == EINTR || failed();
  }

  // The temporary file goes beside the file that will be replaced, which is
  // the target when `path` is a symbolic link, so that the rename stays on
  // one file system.
  bool create_temporary(const std::string& path, NewFileAccess access,
                        Handle* handle, std::string* temporary_path) override {
    std::string destination;
    struct stat existing;
    if (!dos_names::resolve_destination(host_path(path), &destination,
                                        &existing)) {
      return failed();
    }
    mode_t mode = 0666;
    bool copy_mode = false;
    if (access == NewFileAccess::kOwnerOnly) mode = 0600;
    if (access == NewFileAccess::kLikeExisting && existing.st_mode != 0) {
      mode = 0600;
      copy_mode = true;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::string name = temporary_name(destination, attempt);
      const int fd =
          ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return failed();
      if (copy_mode && ::fchmod(fd, existing.st_mode & 07777) != 0) {
        ::close(fd);
        ::unlink(name.c_str());
        return failed();
      }
      *handle = fd;
      *temporary_path = name;
      temporaries_[name] = destination;
      return true;
    }
    return failed();
  }

  bool rename_over(const std::string& from, const std::string& to) override {
    // A temporary file replaces the file it was made for, found when it was
    // made; anything else is looked up now.
    std::string destination;
    const auto made_for = temporaries_.find(from);
    if (made_for != temporaries_.end()) {
      destination = made_for->second;
    } else if (!dos_names::resolve_destination(host_path(to), &destination)) {
      return failed();
    }
    const std::string source = existing_host_path(from);
    if (::rename(source.c_str(), destination.c_str()) != 0) return failed();
    temporaries_.erase(from);
    return true;
  }

  bool remove(const std::string& path) override {
    if (::unlink(existing_host_path(path).c_str()) != 0) return failed();
    temporaries_.erase(path);
    return true;
  }

 private:
  static int open_for_reading(const std::string& host) {
    int fd;
    do {
      fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }

  // The host path of a file that should exist. A temporary file's path is
  // already one, taken as it is: it may lie in a link target's directory,
  // whose name can hold a "\" that is no separator.
  std::string existing_host_path(const std::string& path) const {
    if (temporaries_.contains(path)) return path;
    return dos_names::resolve_existing(host_path(path));
  }

  bool failed() {
    last_errno_ = errno;
    return false;
  }

  int last_errno_ = 0;
  // Paths handed out by create_temporary and not yet renamed or removed,
  // with the host path of the file each was made to replace.
  std::map<std::string, std::string> temporaries_;
};

}  // namespace

FileSystem& host_file_system() {
  static PosixFileSystem files;
  return files;
}

}  // namespace varnex
