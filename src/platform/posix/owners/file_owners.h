// Whose files the program takes for its own records, and the other names
// a file has in a directory that tells case apart. A file in a directory
// that other accounts can write may have been put there by any of them:
// only a file of the running user, of root or of the directory's owner is
// taken as the program's own (shared_directory.h).
#ifndef VARNEX_PLATFORM_POSIX_OWNERS_FILE_OWNERS_H_
#define VARNEX_PLATFORM_POSIX_OWNERS_FILE_OWNERS_H_

#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/file_system.h"

namespace varnex::file_owners {

// FileSystem::owner_trusted for the file open as `fd`, found at the host
// path `path`.
FileFault owner_trusted(int fd, const char* path, bool* trusted);

// FileSystem::case_variants for the host path `directory`.
FileFault case_variants(const char* directory,
                        const std::vector<std::string>& names,
                        std::vector<std::vector<NamedFile>>* variants);

// FileSystem::variant_trusted for the host path `path`.
FileFault variant_trusted(const char* path, const std::string& variant,
                          bool* trusted);

}  // namespace varnex::file_owners

#endif  // VARNEX_PLATFORM_POSIX_OWNERS_FILE_OWNERS_H_
