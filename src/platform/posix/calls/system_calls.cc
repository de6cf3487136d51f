/*
 * Keeps two tables of the same entries: `kHost`, which is constant, and `calls`, a changeable copy
 * that the sys:: wrappers read at each call.
 */
#include "platform/posix/calls/system_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace varnex {
namespace {

// openat is variadic, so a pointer to it does not fit the table's four-parameter entry; this gives
// it a fixed signature.
int host_openat(int directory, const char* name, int flags, mode_t mode) {
  return ::openat(directory, name, flags, mode);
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
  // Fails the way a real call does, so commit in file_system.cc goes on to a plain renameat.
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

ssize_t host_getxattr(const char* path, const char* name, void* value,
                      size_t size) {
  return ::getxattr(path, name, value, size);
}

// Filled by position, in the order of SystemCalls' fields: renameat and exchangeat have the same
// type, so swapping them would still compile.
constexpr SystemCalls kHost = {
    host_openat,   ::close,   ::fstat,      ::fstatat,   ::pread,
    ::write,       ::fsync,   ::readlinkat, ::renameat,  host_exchangeat,
    ::unlinkat,    ::fchmod,  host_fchown,  ::faccessat, host_getdents,
    host_getxattr, ::geteuid, ::getegid,
};

SystemCalls calls = kHost;

}  // namespace

SystemCalls& system_calls() { return calls; }

const SystemCalls& host_system_calls() { return kHost; }

}  // namespace varnex
