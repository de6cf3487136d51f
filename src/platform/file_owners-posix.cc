#include "platform/file_owners-posix.h"

#include <fcntl.h>

#include "platform/dos_names-posix.h"
#include "platform/path_walk-posix.h"
#include "platform/system_calls-posix.h"

namespace varnex::file_owners {
namespace {

constexpr uid_t kRoot = 0;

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

bool belongs_to_counted_owner(const struct stat& file,
                              const struct stat& directory, uid_t user) {
  return file.st_uid == user || file.st_uid == kRoot ||
         file.st_uid == directory.st_uid;
}

bool owner_counts(int fd, const char* path, path_walk::HeldDirectories* held,
                  uid_t user, bool* counts, FileFault* fault) {
  struct stat file;
  if (sys::fstat(fd, &file) != 0) {
    *fault = path_walk::fault_from_errno(errno);
    return false;
  }
  if (file.st_uid == user || file.st_uid == kRoot) {
    *counts = true;
    return true;
  }
  // The directory the file is in, found as a file to write there would
  // find it: after the links of the path, judged as they are.
  path_walk::Found found;
  if (!path_walk::find_for_writing(path, false, held, &found, fault)) {
    return false;
  }
  struct stat directory;
  if (sys::fstat(found.directory.get(), &directory) != 0) {
    *fault = path_walk::fault_from_errno(errno);
    return false;
  }
  *counts = belongs_to_counted_owner(file, directory, user);
  return true;
}

bool case_variants(const char* path, path_walk::HeldDirectories* held,
                   std::vector<NamedFile>* variants, FileFault* fault) {
  variants->clear();
  path_walk::Found found;
  if (!path_walk::find_for_writing(path, true, held, &found, fault)) {
    return false;
  }
  std::vector<std::string> names;
  // A held directory's names were read once for the run's files.
  path_walk::HeldDirectory* directory =
      found.directory.borrowed() && held != nullptr
          ? held->find(found.directory.get())
          : nullptr;
  const int error = directory != nullptr
                        ? directory->names.find_case_variants(
                              found.directory.get(), found.name, &names)
                        : dos_names::find_case_variants_at(
                              found.directory.get(), found.name, &names);
  if (error != 0) {
    *fault = path_walk::fault_from_errno(error);
    return false;
  }
  for (std::string& name : names) {
    struct stat info;
    // A name gone since the listing is no variant any more.
    if (sys::fstatat(found.directory.get(), name.c_str(), &info,
                     AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno == ENOENT) continue;
      *fault = path_walk::fault_from_errno(errno);
      return false;
    }
    variants->push_back({std::move(name), identity_of(info)});
  }
  return true;
}

}  // namespace varnex::file_owners
