// Whose entries are trusted in a directory that other accounts can write.
//
// A directory that accounts other than its owner and its group can write
// (its bits for others, or an access list that lets a named user or group
// write; sticky or not) may hold names that anyone planted. There, an entry
// that differs from a wanted name in case only, or a directory on a path,
// is trusted only when it belongs to the running user, to root or to the
// directory's owner (see posix/path_walk.h).
#ifndef VARNEX_PLATFORM_POSIX_WALK_SHARED_DIRECTORY_H_
#define VARNEX_PLATFORM_POSIX_WALK_SHARED_DIRECTORY_H_

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>

#include "platform/file_fault.h"

namespace varnex::shared_directory {

// The user the process acts as, asked of the system at each call.
uid_t effective_user();

// Whether `owner` is the running user or root, whose entries are always
// trusted.
bool running_user_or_root(uid_t owner);

// Whether an entry of `owner`'s in the directory whose status is
// `directory` belongs to the running user, to root or to the directory's
// owner.
bool owner_trusted(uid_t owner, const struct stat& directory);

// Whether accounts other than the owner and the group of the directory open
// as `directory_fd` (whose status is `info`) may write it. An access list
// that cannot be read is taken as one that lets them: a name is then
// trusted no further than in a directory open to all.
bool others_may_write(int directory_fd, const struct stat& info);

// Whether a walk may go on from the directory open as `directory_fd` into
// one of its directories, whose status is `entered`: not into one of
// another account's (not the running user's, root's or that directory's
// owner's) in a directory that others can write, where anyone may have
// made it. Fails with "directory of another account", or the host's error.
FileFault may_enter(int directory_fd, const struct stat& entered);

// Whether the access list `bytes` (Linux's system.posix_acl_access value:
// a 4-byte version, 2, then 8-byte entries of tag, permissions and id, all
// little-endian) lets a named user or group, or others, write, the mask
// allowing. A list of another form is taken as one that lets them.
bool access_list_lets_others_write(const std::uint8_t* bytes, std::size_t size);

}  // namespace varnex::shared_directory

#endif  // VARNEX_PLATFORM_POSIX_WALK_SHARED_DIRECTORY_H_
