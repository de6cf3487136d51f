/*
 * Judges whether a file's owner counts and lists the entries whose names match a path's in all but
 * case. Where the directory matters, the path is walked afresh and the work is done relative to
 * the descriptor in `found`. The return value tells only whether the question could be answered:
 * after false, `*fault` holds the reason and the verdict or list is not to be used.
 */
#include "platform/posix/file_owners.h"

#include <fcntl.h>

#include "platform/posix/case_variants.h"
#include "platform/posix/dos_names.h"
#include "platform/posix/errors.h"
#include "platform/posix/path_walk.h"
#include "platform/posix/shared_directory.h"
#include "platform/posix/system_calls.h"

namespace varnex::file_owners {
namespace {

// Device and inode tell which file it is; size and modification time can show that its content
// changed while those two stayed the same.
FileIdentity identity_of(const struct stat& info) {
  FileIdentity identity;
  identity.volume = static_cast<std::uint64_t>(info.st_dev);
  identity.file = static_cast<std::uint64_t>(info.st_ino);
  identity.size = static_cast<std::uint64_t>(info.st_size);
  identity.changed_seconds = static_cast<std::int64_t>(info.st_mtim.tv_sec);
  identity.changed_nanoseconds =
      static_cast<std::uint32_t>(info.st_mtim.tv_nsec);
  return identity;
}

}  // namespace

bool owner_counts(int fd, const char* path, bool* counts, FileFault* fault) {
  struct stat file;
  if (sys::fstat(fd, &file) != 0) {
    *fault = fault_from_errno(errno);
    return false;
  }
  // The owner comes from the open descriptor, not from a new look at `path`. A file of the running
  // user or root is settled here, without a walk.
  if (shared_directory::running_user_or_root(file.st_uid)) {
    *counts = true;
    return true;
  }
  // The directory the file is in, found as a file to write there would
  // find it: after the links of the path, judged as they are.
  path_walk::Found found;
  if (!path_walk::find_for_writing(path, false, &found, fault)) {
    return false;
  }
  struct stat directory;
  if (sys::fstat(found.directory.get(), &directory) != 0) {
    *fault = fault_from_errno(errno);
    return false;
  }
  *counts = shared_directory::owner_counts(file.st_uid, directory);
  return true;
}

bool case_variants(const char* path, std::vector<NamedFile>* variants,
                   FileFault* fault) {
  variants->clear();
  path_walk::Found found;
  if (!path_walk::find_for_writing(path, true, &found, fault)) return false;
  std::vector<std::string> names;
  const int error = dos_names::find_case_variants_at(found.directory.get(),
                                                     found.name, &names);
  // ENOENT means that nothing was found, which is an answer and not a fault.
  if (error != 0 && error != ENOENT) {
    *fault = fault_from_errno(error);
    return false;
  }
  for (std::string& name : names) {
    if (name == found.name) continue;  // the file itself
    struct stat info;
    // A name gone since the listing is no variant any more.
    if (sys::fstatat(found.directory.get(), name.c_str(), &info,
                     AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      *fault = fault_from_errno(errno);
      return false;
    }
    // The lookup did not follow links, so for a link the identity is that of the link itself, not
    // of its target.
    variants->push_back({std::move(name), identity_of(info)});
  }
  return true;
}

bool variant_counts(const char* path, const std::string& variant, bool* counts,
                    FileFault* fault) {
  path_walk::Found found;
  if (!path_walk::find_for_writing(path, true, &found, fault)) return false;
  // `variant` is passed as a name relative to the directory found, the form in which case_variants
  // lists it, not as a path.
  return case_variants::entry_counts(found.directory.get(), variant,
                                     path_walk::link_followed, counts, fault);
}

}  // namespace varnex::file_owners
