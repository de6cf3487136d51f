// POSIX side of the file layer: "\" in a path is taken as "/", names are
// found as DOS would find them whatever their case, and a file written
// through a symbolic link replaces the link's target (see dos_names-posix.h).
//
// Only regular files are read or replaced. A file is written by a
// temporary file beside the one it replaces and a rename, both relative to
// the directory that holds it, open from the first look at the name to the
// rename: once a link has been judged and the destination checked, no name
// is looked up again, so nobody can swap the entry in between.
//
// A symbolic link met on the way to a destination is judged in the
// directory that holds it. It is followed when nobody but that
// directory's owner can write the directory (no group or other write bit),
// or when the link belongs to the user running the program or to the
// directory's owner. A link that another account planted in a shared
// directory (EXITINFO.BBS -> /etc/passwd) is refused as "link not trusted".
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <string>
#include <vector>

#include "platform/dos_names-posix.h"
#include "platform/file_system.h"
#include "platform/temporary_files-posix.h"
#include "platform/write_all-posix.h"

namespace varnex {
namespace {

// Directories are opened only to be used as the base of the *at calls; on
// Linux that needs no read permission.
#if defined(O_PATH)
constexpr int kDirectoryOnly = O_PATH | O_DIRECTORY | O_CLOEXEC;
#elif defined(O_SEARCH)
constexpr int kDirectoryOnly = O_SEARCH | O_DIRECTORY | O_CLOEXEC;
#else
constexpr int kDirectoryOnly = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif

// The bits of a replaced EXITINFO.BBS that its successor keeps: it holds
// the caller's password, so nothing for others.
constexpr mode_t kOwnerAndGroup = 0770;
// A new EXITINFO.BBS, before the umask: a door run under the BBS's group
// may read it and write it back.
constexpr mode_t kNewOwnerOnly = 0660;
constexpr mode_t kNewFile = 0666;
constexpr mode_t kPermissionBits = 07777;
// The temporary file's bits until its own are set: nobody else may look.
constexpr mode_t kPrivate = 0600;

std::string host_path(const std::string& path) {
  std::string mapped = path;
  for (char& c : mapped) {
    if (c == '\\') c = '/';
  }
  return mapped;
}

// The temporary file's name: the destination's with a suffix that holds the
// process id and a counter, so parallel runs on one directory never meet.
std::string temporary_name(const std::string& name, unsigned attempt) {
  static const unsigned long process = static_cast<unsigned long>(::getpid());
  std::string temporary = name + ".~";
  char digits[24];
  temporary.append(
      digits, std::to_chars(digits, digits + sizeof digits, process, 16).ptr);
  temporary.push_back('-');
  temporary.append(digits,
                   std::to_chars(digits, digits + sizeof digits, attempt).ptr);
  return temporary;
}

FileFault fault_from_errno(int error) {
  switch (error) {
    case ENOENT:
      return {FileError::kNoSuchFile, error};
    case ENOTDIR:
      return {FileError::kNotDirectory, error};
    case EACCES:
      return {FileError::kPermissionDenied, error};
    case EPERM:
      return {FileError::kNotPermitted, error};
    case EISDIR:
      return {FileError::kIsDirectory, error};
    case ENOSPC:
      return {FileError::kNoSpace, error};
    case EDQUOT:
      return {FileError::kQuotaExceeded, error};
    case EIO:
      return {FileError::kInputOutput, error};
    case ENAMETOOLONG:
      return {FileError::kNameTooLong, error};
    case EMFILE:  // the process's limit
    case ENFILE:  // the system's
      return {FileError::kTooManyOpenFiles, error};
    case EFBIG:
      return {FileError::kFileTooLarge, error};
    case EROFS:
      return {FileError::kReadOnlyFileSystem, error};
    case ELOOP:
      return {FileError::kTooManyLinks, error};
    case ENXIO:  // a FIFO with no reader, a device that is not there
    case ENODEV:
      return {FileError::kNotRegularFile, error};
    default:
      return {FileError::kSystem, error};
  }
}

// Why a file of this type is no file to read or replace.
FileFault fault_for_type(mode_t mode) {
  if (S_ISDIR(mode)) return {FileError::kIsDirectory, EISDIR};
  return {FileError::kNotRegularFile, 0};
}

// `path` split into its directory part ("" for a bare name; "/" kept for
// one at the top) and its last component.
void split_path(const std::string& path, std::string* directory,
                std::string* name) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) {
    directory->clear();
    *name = path;
    return;
  }
  *directory = path.substr(0, slash == 0 ? 1 : slash);
  *name = path.substr(slash + 1);
}

bool read_link_at(int directory_fd, const std::string& name,
                  std::string* target) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t got =
        ::readlinkat(directory_fd, name.c_str(), buffer.data(), buffer.size());
    if (got < 0) return false;
    // A target that fills the buffer may have been cut: try a larger one.
    if (static_cast<std::size_t>(got) < buffer.size()) {
      target->assign(buffer.data(), static_cast<std::size_t>(got));
      return true;
    }
    buffer.resize(buffer.size() * 2);
  }
}

// The user and group the process acts as, asked once.
uid_t effective_user() {
  static const uid_t user = ::geteuid();
  return user;
}
gid_t effective_group() {
  static const gid_t group = ::getegid();
  return group;
}

// Where a file is written: an entry of a directory held open.
struct Destination {
  int directory_fd = -1;
  std::string name;
  bool exists = false;
  struct stat existing = {};  // what is there now, when something is
};

class PosixFileSystem : public FileSystem {
 public:
  FileFault fault() const override { return fault_; }

  bool open_read(const std::string& path, Handle* handle) override {
    const std::string exact = host_path(path);
    int fd = open_for_reading(exact);
    // The exact spelling is tried first; only a name that is not there is
    // looked for in another case.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
      const std::string resolved = dos_names::resolve_existing(exact);
      if (resolved != exact) fd = open_for_reading(resolved);
    }
    if (fd < 0) return failed();
    // The open did not wait for a FIFO's writer; the type is known only now
    // that the name's links have been followed.
    struct stat info;
    if (::fstat(fd, &info) != 0) {
      failed();
      ::close(fd);
      return false;
    }
    if (!S_ISREG(info.st_mode)) {
      ::close(fd);
      return fail_with(fault_for_type(info.st_mode));
    }
    *handle = fd;
    return true;
  }

  long long read_at(Handle handle, std::uint64_t offset, std::uint8_t* buffer,
                    std::size_t size) override {
    ssize_t got;
    do {
      got = ::pread(handle, buffer, size, static_cast<off_t>(offset));
    } while (got < 0 && errno == EINTR);
    if (got < 0) failed();
    return got;
  }

  bool write(Handle handle, const std::uint8_t* data,
             std::size_t size) override {
    return write_all(handle, data, size) || failed();
  }

  bool flush(Handle handle) override {
    return ::fsync(handle) == 0 || failed();
  }

  bool close(Handle handle) override {
    // After an interrupted close the descriptor is gone on Linux; retrying
    // could close another file.
    return ::close(handle) == 0 || errno == EINTR || failed();
  }

  // The temporary file goes beside the file that will be replaced, which is
  // the target when `path` is a symbolic link, so that the rename stays on
  // one file system.
  bool create_temporary(const std::string& path, NewFileAccess access,
                        TemporaryFile* temporary) override {
    Destination destination;
    if (!find_destination(host_path(path), &destination)) return false;
    const struct stat& old = destination.existing;
    // The bits the new file ends with, when they are not the umask's.
    bool set_mode = destination.exists;
    mode_t mode = 0;
    mode_t create_mode = kPrivate;
    switch (access) {
      case NewFileAccess::kOwnerOnly:
        mode = old.st_mode & kOwnerAndGroup;
        if (!destination.exists) create_mode = kNewOwnerOnly;
        break;
      case NewFileAccess::kLikeExisting:
        mode = old.st_mode & kPermissionBits;
        if (!destination.exists) create_mode = kNewFile;
        break;
      case NewFileAccess::kDefault:
        set_mode = false;
        create_mode = kNewFile;
        break;
    }
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::string name = temporary_name(destination.name, attempt);
      int fd;
      {
        // Made and listed in one step for the signal handler.
        temporary_files::SignalsHeld held;
        fd = ::openat(destination.directory_fd, name.c_str(),
                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      create_mode);
        if (fd < 0 && errno == EEXIST) continue;
        if (fd < 0) {
          failed();
          ::close(destination.directory_fd);
          return false;
        }
        if (!temporary_files::add(destination.directory_fd, name.c_str())) {
          ::unlinkat(destination.directory_fd, name.c_str(), 0);
          ::close(fd);
          ::close(destination.directory_fd);
          return fail_with({FileError::kSystem, EMFILE});
        }
      }
      if (destination.exists) keep_owner(fd, old);
      if (set_mode && ::fchmod(fd, mode) != 0) {
        failed();
        ::close(fd);
        remove_listed(destination.directory_fd, name);
        ::close(destination.directory_fd);
        return false;
      }
      temporary->handle = fd;
      temporary->directory = destination.directory_fd;
      temporary->name = name;
      temporary->destination = destination.name;
      return true;
    }
    ::close(destination.directory_fd);
    return fail_with({FileError::kSystem, EEXIST});
  }

  // The file it was made to replace, in the directory held since then.
  bool commit(TemporaryFile& temporary) override {
    {
      temporary_files::SignalsHeld held;
      if (!temporary.flushed && exchange(temporary)) {
        // The old file now has the temporary name: it goes.
        ::unlinkat(temporary.directory, temporary.name.c_str(), 0);
        temporary_files::forget(temporary.directory, temporary.name.c_str());
      } else if (::renameat(temporary.directory, temporary.name.c_str(),
                            temporary.directory,
                            temporary.destination.c_str()) != 0) {
        return failed();
      } else {
        temporary_files::forget(temporary.directory, temporary.name.c_str());
      }
    }
    ::close(temporary.directory);
    temporary.directory = -1;
    return true;
  }

  // Swaps a temporary file that was not flushed with the file it replaces,
  // in one step, where both are there and the system can. Renamed over
  // the old file instead, it would make some file systems (ext4) write the
  // new file out at once, as they do to protect a replacement that was not
  // flushed; a drop file needs to be whole, not on the disk.
  static bool exchange(const TemporaryFile& temporary) {
#if defined(RENAME_EXCHANGE)
    return ::renameat2(temporary.directory, temporary.name.c_str(),
                       temporary.directory, temporary.destination.c_str(),
                       RENAME_EXCHANGE) == 0;
#else
    (void)temporary;
    return false;
#endif
  }

  // A file that could not be removed stays listed, with its directory
  // open, for the signal handler.
  bool discard(TemporaryFile& temporary) override {
    if (!remove_listed(temporary.directory, temporary.name)) return failed();
    ::close(temporary.directory);
    temporary.directory = -1;
    return true;
  }

 private:
  static int open_for_reading(const std::string& host) {
    int fd;
    do {
      // O_NONBLOCK: a FIFO would otherwise wait for a writer, for ever.
      fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    return fd;
  }

  // Removes a listed temporary file and its entry, as one step for the
  // signal handler.
  static bool remove_listed(int directory_fd, const std::string& name) {
    temporary_files::SignalsHeld held;
    if (::unlinkat(directory_fd, name.c_str(), 0) != 0) return false;
    temporary_files::forget(directory_fd, name.c_str());
    return true;
  }

  // A replacement keeps the owner and group of the file it replaces where
  // the process may give them (root may; anyone may keep a group of his).
  static void keep_owner(int fd, const struct stat& old) {
    if (old.st_uid == effective_user() && old.st_gid == effective_group()) {
      return;
    }
    if (::fchown(fd, old.st_uid, old.st_gid) == 0) return;
    ::fchown(fd, static_cast<uid_t>(-1), old.st_gid);
  }

  // Whether the link `link` in the directory `directory` may be followed.
  static bool trusted(const struct stat& directory, const struct stat& link) {
    if ((directory.st_mode & (S_IWGRP | S_IWOTH)) == 0) return true;
    return link.st_uid == effective_user() || link.st_uid == directory.st_uid;
  }

  // Finds where a file written as `host` belongs and checks that it may be
  // replaced: nothing there, or a regular file the user may write. The
  // directory part is found as resolve_existing finds it, the last name in
  // any case; links of the last name are followed, each judged in its own
  // directory. On success the caller owns destination->directory_fd.
  bool find_destination(const std::string& host, Destination* destination) {
    std::string directory;
    std::string name;
    split_path(host, &directory, &name);
    if (name.empty() || name == "." || name == "..") {
      return fail_with({FileError::kIsDirectory, EISDIR});
    }
    int fd =
        ::open(directory.empty() ? "." : directory.c_str(), kDirectoryOnly);
    // The exact spelling is tried first; only a directory that is not
    // there is looked for in another case.
    if (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
      const std::string resolved = dos_names::resolve_existing(directory);
      if (resolved != directory) {
        directory = resolved;
        fd = ::open(directory.c_str(), kDirectoryOnly);
      }
    }
    if (fd < 0) return failed();
    struct stat info;
    int error = lookup(fd, name, &info);
    std::string variant;
    if (error == ENOENT &&
        dos_names::find_case_variant_at(fd, name, &variant)) {
      name = variant;
      error = lookup(fd, name, &info);
    }
    // Gives up with `fault`, closing the directory held.
    const auto refuse = [&](const FileFault& fault) {
      ::close(fd);
      return fail_with(fault);
    };
    for (int hops = 0; error == 0 && S_ISLNK(info.st_mode); ++hops) {
      if (hops == dos_names::kMaxLinkHops)
        return refuse(fault_from_errno(ELOOP));
      struct stat holder;
      std::string target;
      if (::fstat(fd, &holder) != 0 || !read_link_at(fd, name, &target)) {
        return refuse(fault_from_errno(errno));
      }
      if (!trusted(holder, info))
        return refuse({FileError::kLinkNotTrusted, 0});
      // Link targets are host paths, used exactly as written; a relative
      // one starts from the link's directory.
      std::string target_directory;
      split_path(target, &target_directory, &name);
      if (name.empty() || name == "." || name == "..") {
        return refuse(fault_from_errno(EISDIR));
      }
      if (!target_directory.empty()) {
        const int next = ::openat(fd, target_directory.c_str(), kDirectoryOnly);
        if (next < 0) return refuse(fault_from_errno(errno));
        ::close(fd);
        fd = next;
      }
      error = lookup(fd, name, &info);
    }
    // Nothing there (the last lookup found no entry) is a new file.
    if (error != 0 && error != ENOENT) return refuse(fault_from_errno(error));
    if (error == 0 && !S_ISREG(info.st_mode)) {
      return refuse(fault_for_type(info.st_mode));
    }
    // A file of our own with its owner's write bit is ours to write; any
    // other the system is asked about.
    const bool plainly_ours = error == 0 && info.st_uid == effective_user() &&
                              (info.st_mode & S_IWUSR) != 0;
    if (error == 0 && !plainly_ours &&
        ::faccessat(fd, name.c_str(), W_OK, AT_EACCESS) != 0) {
      return refuse(fault_from_errno(errno));
    }
    destination->directory_fd = fd;
    destination->name = name;
    destination->exists = error == 0;
    if (destination->exists) destination->existing = info;
    return true;
  }

  // 0 when `name` is there in the directory `fd` (its status, links not
  // followed, in `info`), otherwise the errno of the look.
  static int lookup(int fd, const std::string& name, struct stat* info) {
    return ::fstatat(fd, name.c_str(), info, AT_SYMLINK_NOFOLLOW) == 0 ? 0
                                                                       : errno;
  }

  bool failed() { return fail_with(fault_from_errno(errno)); }

  bool fail_with(const FileFault& fault) {
    fault_ = fault;
    return false;
  }

  FileFault fault_;
};

}  // namespace

FileSystem& host_file_system() {
  static PosixFileSystem files;
  return files;
}

}  // namespace varnex
