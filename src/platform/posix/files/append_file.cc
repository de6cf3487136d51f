#include "platform/posix/files/append_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"
#include "platform/posix/calls/write_all.h"
#include "platform/posix/walk/path_walk.h"

namespace varnex {
namespace {

// A new file, before the umask: never writable by others.
constexpr mode_t kNewAppended = 0664;

// What an open file must be to be appended to, judged on the file opened.
FileFault may_append(int fd) {
  struct stat info;
  if (sys::fstat(fd, &info) != 0) return errno_fault();
  if (S_ISDIR(info.st_mode)) return {FileError::kIsDirectory, 0};
  if (!S_ISREG(info.st_mode)) return {FileError::kNotRegularFile, 0};
  if (info.st_nlink > 1) return {FileError::kOtherHardLinks, 0};
  if ((info.st_mode & S_IWOTH) != 0) return {FileError::kWritableByOthers, 0};
  return kNoFault;
}

}  // namespace

FileFault append_at(const path_walk::Found& found, const std::uint8_t* data,
                    std::size_t size) {
  const int directory = found.directory.get();
  const char* name = found.name.c_str();
  // Non-blocking, so that a FIFO put there is refused instead of waited on.
  constexpr int kFlags =
      O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
  UniqueFd file;
  if (!found.exists) {
    // Made here, unless another run made it first.
    file.reset(
        sys::openat(directory, name, kFlags | O_CREAT | O_EXCL, kNewAppended));
    if (!file.valid() && errno != EEXIST) return errno_fault();
  }
  if (!file.valid()) {
    file.reset(sys::openat(directory, name, kFlags, mode_t{0}));
    if (!file.valid()) return errno_fault();
  }
  const FileFault may = may_append(file.get());
  if (!may.ok()) return may;
  if (!write_all(file.get(), data, size)) return errno_fault();
  const int fd = file.release();
  if (sys::close(fd) != 0 && errno != EINTR) return errno_fault();
  return kNoFault;
}

}  // namespace varnex
