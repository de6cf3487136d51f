/*
 * Builds the table of host calls that the sys:: wrappers go through. Calls that libc already
 * offers in the table's form are entered directly; the rest get a small adapter, which fails with
 * ENOSYS where the build lacks the call. Two tables exist: a constant one, and a changeable copy
 * that starts equal to it.
 */
#include "platform/system_calls-posix.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/syscall.h>
#include <unistd.h>

#if defined(__linux__) && defined(SYS_openat2)
#include <linux/openat2.h>
#endif

namespace varnex {
namespace {

int host_openat(int directory, const char* name, int flags, mode_t mode) {
  return ::openat(directory, name, flags, mode);
}

int host_open_without_links(int directory, const char* path, int flags,
                            mode_t mode) {
#if defined(__linux__) && defined(SYS_openat2)
  open_how how = {};
  how.flags = static_cast<unsigned>(flags);
  // Unlike openat, openat2 fails with EINVAL on a nonzero mode unless the flags create a file, so
  // callers opening an existing file must pass 0.
  how.mode = mode;
  how.resolve = RESOLVE_NO_SYMLINKS;
  return static_cast<int>(
      ::syscall(SYS_openat2, directory, path, &how, sizeof how));
#else
  (void)directory;
  (void)path;
  (void)flags;
  (void)mode;
  // interrupted_again() reads errno after a negative result; an EINTR left there by an earlier
  // call would make it repeat this one forever.
  errno = ENOSYS;
  return -1;
#endif
}

int host_exchangeat(int from_directory, const char* from, int to_directory,
                    const char* to) {
#if defined(RENAME_EXCHANGE)
  return ::renameat2(from_directory, from, to_directory, to, RENAME_EXCHANGE);
#else
  (void)from_directory;
  (void)from;
  (void)to_directory;
  (void)to;
  errno = ENOSYS;
  return -1;
#endif
}

int host_fchown(int fd, uid_t user, gid_t group) {
  return ::fchown(fd, user, group);
}

ssize_t host_getdents(int fd, void* buffer, size_t size) {
#if defined(__linux__)
  return ::getdents64(fd, buffer, size);
#else
  (void)fd;
  (void)buffer;
  (void)size;
  errno = ENOSYS;
  return -1;
#endif
}

// Entries go by position and must keep the order of SystemCalls: renameat and host_exchangeat
// share a signature, so swapping them would still compile.
constexpr SystemCalls kHost = {
    host_openat,     host_open_without_links,
    ::close,         ::fstat,
    ::fstatat,       ::pread,
    ::write,         ::fsync,
    ::readlinkat,    ::renameat,
    host_exchangeat, ::unlinkat,
    ::fchmod,        host_fchown,
    ::faccessat,     host_getdents,
};

// A copy, so replacing an entry here leaves kHost intact and a replacement can call the host's
// entry without reaching itself.
SystemCalls calls = kHost;

}  // namespace

SystemCalls& system_calls() { return calls; }

const SystemCalls& host_system_calls() { return kHost; }

}  // namespace varnex
