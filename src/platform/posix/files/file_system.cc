// POSIX side of the file layer: "\" in a path is taken as "/", names are
// found as DOS would find them whatever their case, and a file written
// through a symbolic link replaces the link's target (see posix/dos_names.h
// and posix/path_walk.h, which also says which links are followed).
//
// Only regular files are read or replaced. A file is written by a
// temporary file beside the one it replaces and a rename, both relative to
// the directory that holds it, open from the first look at the name to the
// rename: once the links have been judged and the destination checked, no
// name is looked up again, so nobody can swap the entry in between. Each
// operation walks its path afresh and keeps nothing after it; within a
// step of a run the directory of each path's directory part must stay the
// one first judged (step_directories.h). An output with another hard link
// is refused: the replacement would leave the other name with the old
// file, the previous caller's.
//
// Every system call goes through system_calls() (posix/system_calls.h).
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/file_io.h"
#include "platform/file_rules.h"
#include "platform/path_text.h"
#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"
#include "platform/posix/calls/write_all.h"
#include "platform/posix/files/append_file.h"
#include "platform/posix/files/listed_files.h"
#include "platform/posix/files/session_lock.h"
#include "platform/posix/files/temporary_files.h"
#include "platform/posix/owners/file_modes.h"
#include "platform/posix/owners/file_owners.h"
#include "platform/posix/walk/path_walk.h"
#include "platform/posix/walk/shared_directory.h"
#include "platform/step_directories.h"

namespace varnex {
namespace {

// The program's path with "/" for every "\\".
class HostPath : public PathText {
 public:
  explicit HostPath(const std::string& path) : PathText(path, '\\', '/') {}
};

using shared_directory::effective_user;

class PosixFileSystem : public FileSystem {
 public:
  std::string shown_path(const std::string& path) const override {
    return std::string(HostPath(path).c_str());
  }

  void begin_step() override { step_.begin(); }
  void end_step() override { step_.end(); }

  FileFault open_read(const std::string& path, Handle* handle,
                      std::uint64_t* size) override {
    const HostPath host(path);
    path_walk::Found found;
    FileFault fault = path_walk::find_for_reading(host.c_str(), &found);
    if (fault.ok()) fault = in_noted_directory(host.c_str(), found);
    if (!fault.ok()) return fault;
    *handle = found.file.release();
    *size = static_cast<std::uint64_t>(found.info.st_size);
    return kNoFault;
  }

  FileFault read_at(Handle handle, std::uint64_t offset, std::uint8_t* buffer,
                    std::size_t size, std::size_t* count) override {
    const ssize_t got =
        sys::pread(handle, buffer, size, static_cast<off_t>(offset));
    if (got < 0) return errno_fault();
    *count = static_cast<std::size_t>(got);
    return kNoFault;
  }

  FileFault write(Handle handle, const std::uint8_t* data,
                  std::size_t size) override {
    return write_all(handle, data, size) ? kNoFault : errno_fault();
  }

  FileFault flush(Handle handle) override {
    return sys::fsync(handle) == 0 ? kNoFault : errno_fault();
  }

  FileFault close(Handle handle) override {
    // After an interrupted close the descriptor is gone on Linux; retrying
    // could close another file.
    return sys::close(handle) == 0 || errno == EINTR ? kNoFault : errno_fault();
  }

  FileFault append(const std::string& path, const std::uint8_t* data,
                   std::size_t size) override {
    const HostPath host(path);
    path_walk::Found found;
    FileFault fault = path_walk::find_for_writing(host.c_str(), false, &found);
    if (fault.ok()) fault = in_noted_directory(host.c_str(), found);
    if (fault.ok()) fault = append_at(found, data, size);
    return fault;
  }

  // Opened for reading, as the session is read: the lock is a read lock.
  FileFault lock_session(const std::string& path, Handle* lock) override {
    return lock_opened_file(path, session_lock::take, lock);
  }
  FileFault session_locked(Handle handle, bool* locked) override {
    return session_lock::held_elsewhere(handle, locked);
  }

  FileFault owner_trusted(Handle handle, const std::string& path,
                          bool* trusted) override {
    return file_owners::owner_trusted(handle, HostPath(path).c_str(), trusted);
  }

  FileFault variant_trusted(const std::string& path, const std::string& variant,
                            bool* trusted) override {
    return file_owners::variant_trusted(HostPath(path).c_str(), variant,
                                        trusted);
  }

  FileFault case_variants(
      const std::string& directory, const std::vector<std::string>& names,
      std::vector<std::vector<NamedFile>>* variants) override {
    return file_owners::case_variants(HostPath(directory).c_str(), names,
                                      variants);
  }

  // The temporary file goes beside the file that will be replaced, which is
  // the target when `path` is a symbolic link, so that the rename stays on
  // one file system.
  FileFault create_temporary(const std::string& path, NewFileAccess access,
                             TemporaryFile* temporary) override {
    path_walk::Found destination;
    FileFault fault = find_destination(
        HostPath(path).c_str(), temporary->name_as_spelled, &destination);
    if (!fault.ok()) return fault;
    const file_modes::NewModes modes =
        file_modes::modes_for(access, destination);
    UniqueFd file;
    TemporaryName name;
    fault = listed_files::make(destination.directory.get(), destination.name,
                               modes.create, &file, &name);
    if (!fault.ok()) return fault;
    fault = file_modes::give_owner_and_mode(file.get(), destination, modes);
    if (!fault.ok()) {
      file.reset();
      // The file's bits are what failed; its removal has nothing to add.
      (void)listed_files::remove(destination.directory.get(), name);
      return fault;
    }
    temporary->handle = file.release();
    temporary->directory = destination.directory.release();
    temporary->replaces = destination.exists;
    if (destination.through_link) {
      temporary->shown = beside(destination.target, name.view());
    }
    temporary->name = name;
    temporary->destination = std::move(destination.name);
    return kNoFault;
  }

  // The file it was made to replace, in the directory kept open since then.
  //
  // The temporary name leaves the list, and lets the signals go, only after
  // the rename (or the swap and the removal of the old file it put under
  // that name): a held signal then ends the run with the new file in place,
  // and a fault's handler at any point in between removes what is under
  // the name, the new file or the old one, or finds nothing there.
  FileFault commit(TemporaryFile& temporary) override {
    UniqueFd directory = take_directory(temporary);
    const char* name = temporary.name.c_str();
    // With nothing there at the check there is nothing to swap with; a file
    // put there since is replaced by the rename.
    if (!temporary.flushed && temporary.replaces &&
        exchange(temporary, directory.get())) {
      // The old file now has the temporary name: it goes, and it holds the
      // previous caller's data, so a failed removal is tried again before
      // it is reported.
      const bool removed =
          remove(directory.get(), name) || remove(directory.get(), name);
      const FileFault fault = removed ? kNoFault : errno_fault();
      listed_files::unlist(directory.get(), name);
      if (!removed) temporary.replaced = true;
      return fault;
    }
    if (sys::renameat(directory.get(), name, directory.get(),
                      temporary.destination.c_str()) != 0) {
      const FileFault fault = errno_fault();
      temporary.directory = directory.release();
      return fault;
    }
    listed_files::unlist(directory.get(), name);
    // A file flushed before its rename is on the disk once its directory
    // is: a power loss after this keeps the new file, never the old one.
    if (temporary.flushed) {
      const FileFault fault = flush_directory(directory.get());
      if (!fault.ok()) temporary.in_place = true;
      return fault;
    }
    return kNoFault;
  }

  // Judged as a destination is, so that a link nobody trusts never makes
  // the run remove another file of the account's. A drop file holds the
  // caller's data: a failed removal is tried again before it is reported.
  FileFault remove(const std::string& path) override {
    path_walk::Found destination;
    const FileFault fault =
        find_destination(HostPath(path).c_str(), false, &destination);
    if (!fault.ok() || !destination.exists) return fault;
    const int directory = destination.directory.get();
    const char* name = destination.name.c_str();
    const bool removed = remove(directory, name) || errno == ENOENT ||
                         remove(directory, name) || errno == ENOENT;
    return removed ? kNoFault : errno_fault();
  }

  FileFault judge_write(const std::string& path, bool name_as_spelled,
                        bool* exists) override {
    path_walk::Found destination;
    *exists = false;
    const FileFault fault = path_walk::find_for_writing(
        HostPath(path).c_str(), name_as_spelled, &destination);
    if (!fault.ok()) return fault;
    *exists = destination.exists;
    if (destination.exists) return may_replace(destination);
    // A new file takes a new name in the directory.
    if (sys::faccessat(destination.directory.get(), ".", W_OK | X_OK,
                       AT_EACCESS) != 0) {
      return errno_fault();
    }
    return kNoFault;
  }

  // A file that could not be removed keeps its directory open, so that
  // discard may be tried again.
  FileFault discard(TemporaryFile& temporary) override {
    const FileFault fault =
        listed_files::remove(temporary.directory, temporary.name);
    if (fault.ok()) take_directory(temporary);
    return fault;
  }

 private:
  // The temporary file's directory, closed with the value returned.
  static UniqueFd take_directory(TemporaryFile& temporary) {
    UniqueFd directory(temporary.directory);
    temporary.directory = kNoHandle;
    return directory;
  }

  // Whether the directory that `host`'s directory part led to is the one
  // this step noted for it, or the first: "directory replaced during the
  // run" otherwise.
  FileFault in_noted_directory(const char* host,
                               const path_walk::Found& found) {
    const DirectoryIdentity identity = {found.path_directory.device,
                                        found.path_directory.inode};
    return step_.same_as_noted(directory_part(host, false), identity)
               ? kNoFault
               : FileFault{FileError::kDirectoryReplaced, 0};
  }

  // Swaps a temporary file that was not flushed with the file it replaces,
  // in one step, where both are there and the system can. Renamed over
  // the old file instead, it would make some file systems (ext4) write the
  // new file out at once, as they do to protect a replacement that was not
  // flushed; a drop file needs to be whole, not on the disk.
  bool exchange(const TemporaryFile& temporary, int directory) {
    return sys::exchangeat(directory, temporary.name.c_str(), directory,
                           temporary.destination.c_str()) == 0;
  }

  bool remove(int directory, const char* name) {
    return sys::unlinkat(directory, name, 0) == 0;
  }

  // The walk holds a directory by a descriptor that cannot be flushed
  // (O_PATH): it is opened for reading to be flushed. A file system that
  // cannot flush a directory (EINVAL, some network shares) keeps its
  // renames as durable as it makes them.
  FileFault flush_directory(int directory) {
    const int fd = sys::openat(directory, ".",
                               O_RDONLY | O_DIRECTORY | O_CLOEXEC, mode_t{0});
    if (fd < 0) return errno_fault();
    UniqueFd readable(fd);
    return sys::fsync(readable.get()) == 0 || errno == EINVAL ? kNoFault
                                                              : errno_fault();
  }

  // Finds where a file written as `host` belongs and checks that it may be
  // replaced: nothing there, or a regular file with no other name that the
  // user may write. `as_spelled`: see path_walk::find_for_writing.
  FileFault find_destination(const char* host, bool as_spelled,
                             path_walk::Found* destination) {
    FileFault fault =
        path_walk::find_for_writing(host, as_spelled, destination);
    if (fault.ok()) fault = in_noted_directory(host, *destination);
    if (fault.ok() && destination->exists) fault = may_replace(*destination);
    return fault;
  }

  // Whether the file found at `destination` may be replaced: a regular file
  // with no other name that the user may write.
  FileFault may_replace(const path_walk::Found& destination) {
    const struct stat& info = destination.info;
    if (S_ISDIR(info.st_mode)) return {FileError::kIsDirectory, EISDIR};
    if (!S_ISREG(info.st_mode)) return {FileError::kNotRegularFile, 0};
    if (info.st_nlink > 1) return {FileError::kOtherHardLinks, 0};
    // A file of our own with its owner's write bit is ours to write; any
    // other the system is asked about.
    const bool plainly_ours =
        info.st_uid == effective_user() && (info.st_mode & S_IWUSR) != 0;
    if (!plainly_ours &&
        sys::faccessat(destination.directory.get(), destination.name.c_str(),
                       W_OK, AT_EACCESS) != 0) {
      return errno_fault();
    }
    return kNoFault;
  }

  StepDirectories step_;
};

}  // namespace

FileSystem& host_file_system() {
  static PosixFileSystem files;
  return files;
}

}  // namespace varnex
