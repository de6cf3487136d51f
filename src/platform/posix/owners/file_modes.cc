#include "platform/posix/owners/file_modes.h"

#include <errno.h>
#include <unistd.h>

#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"
#include "platform/posix/walk/shared_directory.h"

namespace varnex::file_modes {
namespace {

// The bits a replacement takes from the file it replaces: reading and
// writing alone. No file written here is a program, and none may carry
// the set-user-ID, set-group-ID or sticky bit over: a record that its
// account made a set-user-ID program would otherwise become root's program
// the first time root rewrites it.
constexpr mode_t kReadAndWrite = 0666;
// Those a replaced file with the password passes on: nothing for others.
constexpr mode_t kOwnerAndGroup = 0660;
// A new file with the password, before the umask: a door run under the
// BBS's group may read it and write it back.
constexpr mode_t kNewOwnerOnly = 0660;
// Any other new file, before the umask: never writable by others.
constexpr mode_t kNewFile = 0664;
// A new record, before the umask.
constexpr mode_t kNewRecord = 0666;

using shared_directory::effective_user;

// The group the process acts as, asked at each call.
gid_t effective_group() { return sys::getegid(); }

// Errors of a file system that keeps no modes or owners (FAT through FUSE):
// the rule is applied where it can be, and the write goes on.
bool cannot_keep_modes(int error) {
  return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

void keep_owner(int fd, const path_walk::Found& destination) {
  const struct stat& old = destination.info;
  if (old.st_uid == effective_user() && old.st_gid == effective_group()) {
    return;
  }
  if (old.st_uid != effective_user()) {
    struct stat directory;
    if (sys::fstat(destination.directory.get(), &directory) != 0 ||
        directory.st_uid != old.st_uid) {
      return;  // planted by another account: the new file is ours
    }
  }
  if (sys::fchown(fd, old.st_uid, old.st_gid) == 0) return;
  sys::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
}

}  // namespace

NewModes modes_for(NewFileAccess access, const path_walk::Found& destination) {
  NewModes modes;
  const mode_t old = destination.info.st_mode;
  modes.set = destination.exists;
  switch (access) {
    case NewFileAccess::kOwnerOnly:
      modes.mode = old & kOwnerAndGroup;
      if (!destination.exists) modes.create = kNewOwnerOnly;
      break;
    case NewFileAccess::kLikeExisting:
      modes.mode = old & kReadAndWrite;
      if (!destination.exists) modes.create = kNewRecord;
      break;
    case NewFileAccess::kDefault:
      modes.set = false;
      modes.create = kNewFile;
      break;
  }
  return modes;
}

FileFault give_owner_and_mode(int fd, const path_walk::Found& destination,
                              const NewModes& modes) {
  if (destination.exists) keep_owner(fd, destination);
  if (modes.set && sys::fchmod(fd, modes.mode) != 0 &&
      !cannot_keep_modes(errno)) {
    return errno_fault();
  }
  return kNoFault;
}

}  // namespace varnex::file_modes
