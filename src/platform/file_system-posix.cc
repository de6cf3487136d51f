// POSIX side of the file layer: "\" in a path is taken as "/", names are
// found as DOS would find them whatever their case, and a file written
// through a symbolic link replaces the link's target (see dos_names-posix.h
// and path_walk-posix.h, which also says which links are followed).
//
// Only regular files are read or replaced. A file is written by a
// temporary file beside the one it replaces and a rename, both relative to
// the directory that holds it, open from the first look at the name to the
// rename: once the links have been judged and the destination checked, no
// name is looked up again, so nobody can swap the entry in between. While
// the directories are held (hold_directories), that directory stays open
// for the later files of the same directory, which are looked up in it
// alone (held_directories-posix.h). An
// output with another hard link is refused: the replacement would leave
// the other name with the old file, the previous caller's.
//
// Every system call goes through system_calls() (system_calls-posix.h).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "platform/append_file-posix.h"
#include "platform/file_io.h"
#include "platform/file_owners-posix.h"
#include "platform/file_rules.h"
#include "platform/file_system.h"
#include "platform/held_directories-posix.h"
#include "platform/path_text.h"
#include "platform/path_walk-posix.h"
#include "platform/session_lock-posix.h"
#include "platform/system_calls-posix.h"
#include "platform/temporary_files-posix.h"
#include "platform/write_all-posix.h"

namespace varnex {
namespace {

// The bits of a replaced file with the password that its successor keeps:
// nothing for others.
constexpr mode_t kOwnerAndGroup = 0770;
// A new file with the password, before the umask: a door run under the
// BBS's group may read it and write it back.
constexpr mode_t kNewOwnerOnly = 0660;
// Any other new file, before the umask: never writable by others.
constexpr mode_t kNewFile = 0664;
// A new record, before the umask.
constexpr mode_t kNewRecord = 0666;
constexpr mode_t kPermissionBits = 07777;
// The temporary file's bits until its own are set: nobody else may look.
constexpr mode_t kPrivate = 0600;

// The program's path with "/" for every "\\".
class HostPath : public PathText {
 public:
  explicit HostPath(const std::string& path) : PathText(path, '\\', '/') {}
};

// The user and group the process acts as, asked once.
uid_t effective_user() {
  static const uid_t user = ::geteuid();
  return user;
}
gid_t effective_group() {
  static const gid_t group = ::getegid();
  return group;
}

// Errors of a file system that keeps no modes or owners (FAT through FUSE):
// the rule is applied where it can be, and the write goes on.
bool cannot_keep_modes(int error) {
  return error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP;
}

// The bits a new file is created with, and those it is given after.
struct NewModes {
  mode_t create = kPrivate;
  bool set = false;  // whether `mode` is set once the file is made
  mode_t mode = 0;
};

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
      modes.mode = old & kPermissionBits;
      if (!destination.exists) modes.create = kNewRecord;
      break;
    case NewFileAccess::kDefault:
      modes.set = false;
      modes.create = kNewFile;
      break;
  }
  return modes;
}

class PosixFileSystem : public FileSystem {
 public:
  FileFault fault() const override { return record_.fault(); }

  void hold_directories() override { holding_ = true; }
  void release_directories() override {
    holding_ = false;
    held_.release_all();
  }

  bool open_read(const std::string& path, Handle* handle,
                 std::uint64_t* size) override {
    path_walk::Found found;
    FileFault fault;
    if (!path_walk::find_for_reading(HostPath(path).c_str(), held(), &found,
                                     &fault)) {
      return record_.fail_with(fault);
    }
    *handle = found.file.release();
    *size = static_cast<std::uint64_t>(found.info.st_size);
    return true;
  }

  long long read_at(Handle handle, std::uint64_t offset, std::uint8_t* buffer,
                    std::size_t size) override {
    const ssize_t got =
        sys::pread(handle, buffer, size, static_cast<off_t>(offset));
    if (got < 0) failed();
    return got;
  }

  bool write(Handle handle, const std::uint8_t* data,
             std::size_t size) override {
    return write_all(handle, data, size) || failed();
  }

  bool flush(Handle handle) override {
    return sys::fsync(handle) == 0 || failed();
  }

  bool close(Handle handle) override {
    // After an interrupted close the descriptor is gone on Linux; retrying
    // could close another file.
    return sys::close(handle) == 0 || errno == EINTR || failed();
  }

  bool append(const std::string& path, const std::uint8_t* data,
              std::size_t size) override {
    FileFault fault;
    return append_to_file(HostPath(path).c_str(), held(), data, size, &fault) ||
           record_.fail_with(fault);
  }

  // Opened for reading, as the session is read: the lock is a read lock.
  bool lock_session(const std::string& path, Handle* lock) override {
    std::uint64_t size = 0;
    if (!open_read(path, lock, &size)) return false;
    bool taken = false;
    if (!session_lock::take(*lock, &taken)) {
      sys::close(*lock);
      return failed();
    }
    if (!taken) {
      sys::close(*lock);
      *lock = -1;
    }
    return true;
  }
  void unlock_session(Handle lock) override {
    if (lock >= 0) sys::close(lock);
  }
  bool session_locked(Handle handle, bool* locked) override {
    return session_lock::held_elsewhere(handle, locked) || failed();
  }

  bool owner_counts(Handle handle, const std::string& path,
                    bool* counts) override {
    FileFault fault;
    return file_owners::owner_counts(handle, HostPath(path).c_str(), held(),
                                     effective_user(), counts, &fault) ||
           record_.fail_with(fault);
  }

  bool case_variants(const std::string& path,
                     std::vector<NamedFile>* variants) override {
    FileFault fault;
    return file_owners::case_variants(HostPath(path).c_str(), held(), variants,
                                      &fault) ||
           record_.fail_with(fault);
  }

  // The temporary file goes beside the file that will be replaced, which is
  // the target when `path` is a symbolic link, so that the rename stays on
  // one file system.
  bool create_temporary(const std::string& path, NewFileAccess access,
                        TemporaryFile* temporary) override {
    path_walk::Found destination;
    if (!find_destination(HostPath(path).c_str(), temporary->name_as_spelled,
                          &destination)) {
      return false;
    }
    const NewModes modes = modes_for(access, destination);
    UniqueFd file;
    TemporaryName name;
    if (!make_listed_file(destination, modes.create, &file, &name)) {
      return false;
    }
    if (!give_owner_and_mode(file.get(), destination, modes)) {
      file.reset();
      remove_listed(destination.directory.get(), name);
      return false;
    }
    temporary->handle = file.release();
    temporary->directory_held = destination.directory.borrowed();
    temporary->directory = destination.directory.release();
    temporary->replaces = destination.exists;
    if (destination.through_link) {
      temporary->shown = beside(destination.target, name.view());
    }
    temporary->name = name;
    temporary->destination = std::move(destination.name);
    return true;
  }

  // The file it was made to replace, in the directory held since then.
  //
  // The temporary name leaves the list, and lets the signals go, only after
  // the rename (or the swap and the removal of the old file it put under
  // that name): a held signal then ends the run with the new file in place,
  // and a fault's handler at any point in between removes what is under
  // the name, the new file or the old one, or finds nothing there.
  bool commit(TemporaryFile& temporary) override {
    path_walk::DirectoryFd directory = take_directory(temporary);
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
      const int error = errno;
      unlist(directory.get(), name);
      if (!removed) {
        temporary.replaced = true;
        return record_.fail_with(path_walk::fault_from_errno(error));
      }
      return true;
    }
    if (sys::renameat(directory.get(), name, directory.get(),
                      temporary.destination.c_str()) != 0) {
      failed();
      temporary.directory_held = directory.borrowed();
      temporary.directory = directory.release();
      return false;
    }
    unlist(directory.get(), name);
    made(directory, temporary.destination);
    return true;
  }

  // Judged as a destination is, so that a link nobody trusts never makes
  // the run remove another file of the account's. A drop file holds the
  // caller's data: a failed removal is tried again before it is reported.
  bool remove(const std::string& path) override {
    path_walk::Found destination;
    if (!find_destination(HostPath(path).c_str(), false, &destination)) {
      return false;
    }
    if (!destination.exists) return true;
    const int directory = destination.directory.get();
    const char* name = destination.name.c_str();
    const bool removed = remove(directory, name) || errno == ENOENT ||
                         remove(directory, name) || errno == ENOENT;
    if (!removed) return failed();
    if (path_walk::HeldDirectory* held = held_in(destination.directory)) {
      held->names.remove(destination.name);
    }
    return true;
  }

  // A file that could not be removed keeps its directory open, so that
  // discard may be tried again.
  bool discard(TemporaryFile& temporary) override {
    if (!remove_listed(temporary.directory, temporary.name)) return failed();
    take_directory(temporary);
    return true;
  }

 private:
  path_walk::HeldDirectories* held() { return holding_ ? &held_ : nullptr; }

  // The held directory `directory` is, or nullptr.
  path_walk::HeldDirectory* held_in(const path_walk::DirectoryFd& directory) {
    return directory.borrowed() ? held_.find(directory.get()) : nullptr;
  }

  // The temporary file's directory, closed with the value returned unless
  // it is held.
  static path_walk::DirectoryFd take_directory(TemporaryFile& temporary) {
    path_walk::DirectoryFd directory;
    if (temporary.directory_held) {
      directory.borrow(temporary.directory);
    } else {
      directory.own(temporary.directory);
    }
    temporary.directory = -1;
    temporary.directory_held = false;
    return directory;
  }

  // Records the name a commit made in a held directory.
  void made(const path_walk::DirectoryFd& directory, const std::string& name) {
    if (path_walk::HeldDirectory* held = held_in(directory)) {
      held->names.add(name);
    }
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

  // Finds where a file written as `host` belongs and checks that it may be
  // replaced: nothing there, or a regular file with no other name that the
  // user may write. `as_spelled`: see path_walk::find_for_writing.
  bool find_destination(const char* host, bool as_spelled,
                        path_walk::Found* destination) {
    FileFault fault;
    if (!path_walk::find_for_writing(host, as_spelled, held(), destination,
                                     &fault)) {
      return record_.fail_with(fault);
    }
    if (!destination->exists) return true;
    const struct stat& info = destination->info;
    if (S_ISDIR(info.st_mode)) {
      return record_.fail_with({FileError::kIsDirectory, EISDIR});
    }
    if (!S_ISREG(info.st_mode)) {
      return record_.fail_with({FileError::kNotRegularFile, 0});
    }
    if (info.st_nlink > 1) {
      return record_.fail_with({FileError::kOtherHardLinks, 0});
    }
    // A file of our own with its owner's write bit is ours to write; any
    // other the system is asked about.
    const bool plainly_ours =
        info.st_uid == effective_user() && (info.st_mode & S_IWUSR) != 0;
    if (!plainly_ours &&
        sys::faccessat(destination->directory.get(), destination->name.c_str(),
                       W_OK, AT_EACCESS) != 0) {
      return failed();
    }
    return true;
  }

  // Makes the temporary file beside `destination` under a name no file
  // there has, and lists it for the fault handler at once. The signals
  // that can wait are held from before the file is there; a listed file
  // keeps them held until unlist().
  bool make_listed_file(const path_walk::Found& destination, mode_t mode,
                        UniqueFd* file, TemporaryName* name) {
    static const unsigned long process = static_cast<unsigned long>(::getpid());
    const int directory = destination.directory.get();
    SignalsHeldUntilListed signals_held;
    for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
      // A name the list could not hold is longer than any the system takes.
      if (!temporary_name(destination.name, process, attempt, name)) {
        return record_.fail_with(path_walk::fault_from_errno(ENAMETOOLONG));
      }
      const int fd = sys::openat(
          directory, name->c_str(),
          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
      if (fd < 0 && errno == EEXIST) continue;
      if (fd < 0) return failed();
      file->reset(fd);
      if (!temporary_files::add(directory, name->c_str())) {
        file->reset();
        sys::unlinkat(directory, name->c_str(), 0);
        return record_.fail_with({FileError::kSystem, EMFILE});
      }
      signals_held.listed = true;
      return true;
    }
    return record_.fail_with({FileError::kSystem, EEXIST});
  }

  // A replacement keeps the owner and group of the file it replaces where
  // the process may give them (root may; anyone may keep a group of his),
  // but only when that owner is the running user or the directory's owner;
  // then it takes its bits.
  bool give_owner_and_mode(int fd, const path_walk::Found& destination,
                           const NewModes& modes) {
    if (destination.exists) keep_owner(fd, destination);
    if (modes.set && sys::fchmod(fd, modes.mode) != 0 &&
        !cannot_keep_modes(errno)) {
      return failed();
    }
    return true;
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

  // Removes a listed temporary file and its entry. A file that cannot be
  // removed is given up all the same: the signals cannot be held for the
  // rest of the run, which may wait on its console.
  bool remove_listed(int directory, const TemporaryName& name) {
    const bool removed = remove(directory, name.c_str());
    const int error = errno;
    unlist(directory, name.c_str());
    errno = error;
    return removed;
  }

  // Drops a temporary file's entry and the hold it keeps; nothing for a
  // file already dropped.
  static void unlist(int directory, const char* name) {
    if (temporary_files::forget(directory, name)) {
      temporary_files::release_signals();
    }
  }

  // The hold make_listed_file takes: let go on the way out unless the file
  // was listed, which then keeps it.
  struct SignalsHeldUntilListed {
    SignalsHeldUntilListed() { temporary_files::hold_signals(); }
    ~SignalsHeldUntilListed() {
      if (!listed) temporary_files::release_signals();
    }
    SignalsHeldUntilListed(const SignalsHeldUntilListed&) = delete;
    SignalsHeldUntilListed& operator=(const SignalsHeldUntilListed&) = delete;
    bool listed = false;
  };

  bool failed() {
    return record_.fail_with(path_walk::fault_from_errno(errno));
  }

  FaultRecord record_;
  bool holding_ = false;
  path_walk::HeldDirectories held_;
};

}  // namespace

FileSystem& host_file_system() {
  static PosixFileSystem files;
  return files;
}

}  // namespace varnex
