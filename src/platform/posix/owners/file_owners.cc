#include "platform/posix/owners/file_owners.h"

#include <fcntl.h>

#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"
#include "platform/posix/walk/case_variants.h"
#include "platform/posix/walk/dos_names.h"
#include "platform/posix/walk/path_walk.h"
#include "platform/posix/walk/shared_directory.h"

namespace varnex::file_owners {
namespace {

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

// The names of `names` (from a listing of the directory open as
// `directory_fd`) but `file` itself, each with its identity, as variants.
FileFault identify(int directory_fd, const std::string& file,
                   std::vector<std::string> names,
                   std::vector<NamedFile>* variants) {
  for (std::string& name : names) {
    if (name == file) continue;
    struct stat info;
    // A name gone since the listing is no variant any more.
    if (sys::fstatat(directory_fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) !=
        0) {
      if (errno == ENOENT) continue;
      return errno_fault();
    }
    variants->push_back({std::move(name), identity_of(info)});
  }
  return kNoFault;
}

// The variants of the file that the host path `path` leads to, beside it.
FileFault variants_of_file(const char* path, std::vector<NamedFile>* variants) {
  path_walk::Found found;
  const FileFault walked = path_walk::find_for_writing(path, true, &found);
  if (!walked.ok()) return walked;
  std::vector<std::string> names;
  const int error = dos_names::find_case_variants_at(found.directory.get(),
                                                     found.name, &names);
  if (error != 0 && error != ENOENT) return fault_from_errno(error);
  return identify(found.directory.get(), found.name, std::move(names),
                  variants);
}

}  // namespace

FileFault owner_trusted(int fd, const char* path, bool* trusted) {
  struct stat file;
  if (sys::fstat(fd, &file) != 0) return errno_fault();
  if (shared_directory::running_user_or_root(file.st_uid)) {
    *trusted = true;
    return kNoFault;
  }
  // The directory the file is in, found as a file to write there would
  // find it: after the links of the path, judged as they are.
  path_walk::Found found;
  const FileFault walked = path_walk::find_for_writing(path, false, &found);
  if (!walked.ok()) return walked;
  struct stat directory;
  if (sys::fstat(found.directory.get(), &directory) != 0) {
    return errno_fault();
  }
  *trusted = shared_directory::owner_trusted(file.st_uid, directory);
  return kNoFault;
}

FileFault case_variants(const char* directory,
                        const std::vector<std::string>& names,
                        std::vector<std::vector<NamedFile>>* variants) {
  variants->assign(names.size(), {});
  path_walk::Found found;
  const FileFault walked = path_walk::find_directory(directory, &found);
  if (!walked.ok()) return walked;
  const int directory_fd = found.directory.get();
  std::vector<std::string> listed;
  bool read = false;
  std::string path;
  for (std::size_t i = 0; i < names.size(); ++i) {
    struct stat info;
    const bool there = sys::fstatat(directory_fd, names[i].c_str(), &info,
                                    AT_SYMLINK_NOFOLLOW) == 0;
    if (!there && errno != ENOENT) return errno_fault();
    if (there && S_ISLNK(info.st_mode)) {
      // Beside the file the link leads to, wherever that is.
      path.assign(directory).append(names[i]);
      const FileFault beside = variants_of_file(path.c_str(), &(*variants)[i]);
      if (!beside.ok()) return beside;
      continue;
    }
    if (!read) {
      const int error = dos_names::list_names(directory_fd, &listed);
      if (error != 0) return fault_from_errno(error);
      read = true;
    }
    std::vector<std::string> matching;
    dos_names::find_case_variants_in(listed, names[i], &matching);
    const FileFault identified =
        identify(directory_fd, names[i], std::move(matching), &(*variants)[i]);
    if (!identified.ok()) return identified;
  }
  return kNoFault;
}

FileFault variant_trusted(const char* path, const std::string& variant,
                          bool* trusted) {
  path_walk::Found found;
  const FileFault walked = path_walk::find_for_writing(path, true, &found);
  if (!walked.ok()) return walked;
  return case_variants::entry_trusted(found.directory.get(), variant,
                                      path_walk::link_followed, trusted);
}

}  // namespace varnex::file_owners
