// The system calls of the POSIX file layer, through one table that a test
// may change: every failure exit of the layer can then be forced by making
// one call fail, as SQLite's os_unix.c does with its aSyscall[] table.
//
// The entries start as the system's own calls. interrupted_again() is the
// one rule for EINTR: a call that a signal interrupted is made again, so an
// interruption is never reported as a failure.
#ifndef VARNEX_PLATFORM_POSIX_CALLS_SYSTEM_CALLS_H_
#define VARNEX_PLATFORM_POSIX_CALLS_SYSTEM_CALLS_H_

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include "platform/owned.h"

namespace varnex {

struct SystemCalls {
  int (*openat)(int directory, const char* name, int flags, mode_t mode);
  int (*close)(int fd);
  int (*fstat)(int fd, struct stat* info);
  int (*fstatat)(int directory, const char* name, struct stat* info, int flags);
  ssize_t (*pread)(int fd, void* buffer, size_t size, off_t offset);
  ssize_t (*write)(int fd, const void* data, size_t size);
  int (*fsync)(int fd);
  ssize_t (*readlinkat)(int directory, const char* name, char* buffer,
                        size_t size);
  int (*renameat)(int from_directory, const char* from, int to_directory,
                  const char* to);
  // renameat2 with RENAME_EXCHANGE; ENOSYS where there is none.
  int (*exchangeat)(int from_directory, const char* from, int to_directory,
                    const char* to);
  int (*unlinkat)(int directory, const char* name, int flags);
  int (*fchmod)(int fd, mode_t mode);
  int (*fchown)(int fd, uid_t user, gid_t group);
  int (*faccessat)(int directory, const char* name, int mode, int flags);
  // getdents64: the next entries of the directory open as `fd`, as the
  // kernel lays them out (struct dirent64); 0 at its end. ENOSYS where the
  // host has no such call (the names are then read with readdir).
  ssize_t (*getdents)(int fd, void* buffer, size_t size);
  // The extended attribute `name` of the file at `path`, links followed
  // (the access list of a directory, read through /proc/self/fd).
  ssize_t (*getxattr)(const char* path, const char* name, void* value,
                      size_t size);
  // The user and the group the process acts as, asked at each judgment:
  // a process may change them between two calls (a forked child that
  // takes another account).
  uid_t (*geteuid)();
  gid_t (*getegid)();
};

// Directories are opened only to be the base of the *at calls; on Linux
// that needs no read permission. O_NOFOLLOW: a link is never entered by
// the kernel, only by the walk once judged.
#if defined(O_PATH)
inline constexpr int kDirectoryOnly =
    O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
inline constexpr int kDirectoryOnly =
    O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif

// The table the layer calls through.
SystemCalls& system_calls();
// The system's own calls, for a test's replacement entries to end in.
const SystemCalls& host_system_calls();

// Makes `call(args...)` again while it fails with EINTR.
template <typename Call, typename... Args>
auto interrupted_again(Call call, Args... args) {
  for (;;) {
    const auto result = call(args...);
    if (result >= 0 || errno != EINTR) return result;
  }
}

// The calls as the layer makes them: through the table, and again when a
// signal interrupted them. close is not made again: after an interrupted
// close the descriptor is gone on Linux, and a second close could close
// another file.
namespace sys {

#define VARNEX_SYSTEM_CALL(name)                            \
  template <typename... Args>                               \
  auto name(Args... args) {                                 \
    return interrupted_again(system_calls().name, args...); \
  }
VARNEX_SYSTEM_CALL(openat)
VARNEX_SYSTEM_CALL(fstat)
VARNEX_SYSTEM_CALL(fstatat)
VARNEX_SYSTEM_CALL(pread)
VARNEX_SYSTEM_CALL(write)
VARNEX_SYSTEM_CALL(fsync)
VARNEX_SYSTEM_CALL(readlinkat)
VARNEX_SYSTEM_CALL(renameat)
VARNEX_SYSTEM_CALL(exchangeat)
VARNEX_SYSTEM_CALL(unlinkat)
VARNEX_SYSTEM_CALL(fchmod)
VARNEX_SYSTEM_CALL(fchown)
VARNEX_SYSTEM_CALL(faccessat)
VARNEX_SYSTEM_CALL(getdents)
VARNEX_SYSTEM_CALL(getxattr)
#undef VARNEX_SYSTEM_CALL

inline int close(int fd) { return system_calls().close(fd); }
// They cannot fail, nor be interrupted.
inline uid_t geteuid() { return system_calls().geteuid(); }
inline gid_t getegid() { return system_calls().getegid(); }

}  // namespace sys

// A descriptor of the layer, closed through the table.
struct FdTraits {
  using Value = int;
  static constexpr int kNone = -1;
  static void close(int fd) { sys::close(fd); }
};
using UniqueFd = Owned<FdTraits>;

}  // namespace varnex

#endif  // VARNEX_PLATFORM_POSIX_CALLS_SYSTEM_CALLS_H_
