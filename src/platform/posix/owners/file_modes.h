// The bits and the owner of a file the POSIX side writes.
//
// A new file with the password gets what the umask allows of rw-rw----,
// any other new one what it allows of rw-rw-r--, a new record of
// rw-rw-rw-. A replacement takes the read and write bits alone of the file
// it replaces (less those for others, where it holds the password): no
// file written here is ever a program, or carries the set-user-ID,
// set-group-ID or sticky bit, so that a record that its account made a
// set-user-ID program becomes a plain file the first time root rewrites
// it.
#ifndef VARNEX_PLATFORM_POSIX_OWNERS_FILE_MODES_H_
#define VARNEX_PLATFORM_POSIX_OWNERS_FILE_MODES_H_

#include <sys/stat.h>

#include "platform/file_system.h"
#include "platform/posix/walk/path_walk.h"

namespace varnex::file_modes {

// The temporary file's bits until its own are set: nobody else may look.
inline constexpr mode_t kPrivate = 0600;

// The bits a new file is created with, and those it is given after.
struct NewModes {
  mode_t create = kPrivate;
  bool set = false;  // whether `mode` is set once the file is made
  mode_t mode = 0;
};

// The bits for a file written as `access` in the place of `destination`.
NewModes modes_for(NewFileAccess access, const path_walk::Found& destination);

// A replacement keeps the owner and group of the file it replaces where
// the process may give them (root may; anyone may keep a group of his),
// but only when that owner is the running user or the directory's owner;
// then it takes its bits. Fails when the bits could not be set.
FileFault give_owner_and_mode(int fd, const path_walk::Found& destination,
                              const NewModes& modes);

}  // namespace varnex::file_modes

#endif  // VARNEX_PLATFORM_POSIX_OWNERS_FILE_MODES_H_
