// Whose files the program takes for its own records, and the other names
// a file has in a directory that tells case apart. A file in a directory
// that other accounts can write may have been put there by any of them:
// only a file of the running user, of root or of the directory's owner is
// taken as the program's own.
#ifndef VARNEX_PLATFORM_FILE_OWNERS_POSIX_H_
#define VARNEX_PLATFORM_FILE_OWNERS_POSIX_H_

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/file_system.h"
#include "platform/held_directories-posix.h"

namespace varnex::file_owners {

// Whether a file with the status `file`, in a directory with the status
// `directory`, belongs to `user` (the running user), to root or to the
// directory's owner.
bool belongs_to_counted_owner(const struct stat& file,
                              const struct stat& directory, uid_t user);

// FileSystem::owner_counts for the file open as `fd`, found at the host
// path `path`.
bool owner_counts(int fd, const char* path, path_walk::HeldDirectories* held,
                  uid_t user, bool* counts, FileFault* fault);

// FileSystem::case_variants for the host path `path`.
bool case_variants(const char* path, path_walk::HeldDirectories* held,
                   std::vector<NamedFile>* variants, FileFault* fault);

}  // namespace varnex::file_owners

#endif  // VARNEX_PLATFORM_FILE_OWNERS_POSIX_H_
