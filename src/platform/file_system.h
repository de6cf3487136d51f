// The files of the host, behind one small interface so that a run can be
// tested against a double that fails any single operation.
//
// Paths are texts as the program builds them, with "\" between directories.
// Each host maps them onto its own file system: POSIX takes every "\" as
// "/", Windows uses the text as it is.
//
// Every operation that can fail returns a FileFault: ok, or why it failed,
// as the host said it at the point of failure. What an operation finds
// goes to its out-parameters, which a failure leaves unspecified unless
// its contract says otherwise.
#ifndef VARNEX_PLATFORM_FILE_SYSTEM_H_
#define VARNEX_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/file_fault.h"
#include "platform/file_rules.h"

namespace varnex {

// Who may read a file the program creates. No new file is ever writable by
// others. A file that replaces another keeps its owner and group where the
// host lets the process give them, and only when that owner is the running
// user or the owner of the directory: a file another account planted in a
// shared directory does not make that account the owner of its successor.
enum class NewFileAccess {
  // As the host gives new files, less others' write.
  kDefault,
  // Nothing for others (a file with the password, or one a door writes
  // back): new, what the umask allows of owner and group read and write;
  // replacing a file, that file's bits for its owner and group.
  kOwnerOnly,
  kLikeExisting,  // the permission bits of the file it replaces, if any
};

struct TemporaryFile;

// Which file a name stood for, and as it was: enough to tell later whether
// the same file is still there unchanged.
struct FileIdentity {
  std::uint64_t volume = 0;  // the device; on Windows the volume serial
  std::uint64_t file = 0;    // the inode; on Windows the file ID
  std::uint64_t size = 0;
  std::int64_t changed_seconds = 0;  // last change of its bytes
  std::uint32_t changed_nanoseconds = 0;
};

// A name in a directory and the file it stood for.
struct NamedFile {
  std::string name;
  FileIdentity identity;
};

class FileSystem {
 public:
  using Handle = int;
  // The handle of no file.
  static constexpr Handle kNoHandle = -1;

  virtual ~FileSystem() = default;

  // What open_read gives as the size of a file whose host does not say.
  static constexpr std::uint64_t kSizeNotKnown = UINT64_MAX;

  // Opens an existing regular file for reading, as binary data, without
  // waiting: anything else (a FIFO, a device, a directory) fails at once.
  // `size` is the file's size as it was opened, or kSizeNotKnown.
  virtual FileFault open_read(const std::string& path, Handle* handle,
                              std::uint64_t* size) = 0;
  // Reads up to `size` bytes from file offset `offset`: fewer only where
  // the file ends. The number of bytes read goes to `count`, 0 at or past
  // the end of the file. Reading a directory fails.
  virtual FileFault read_at(Handle handle, std::uint64_t offset,
                            std::uint8_t* buffer, std::size_t size,
                            std::size_t* count) = 0;
  // Writes all `size` bytes at the end of a file made by create_temporary.
  virtual FileFault write(Handle handle, const std::uint8_t* data,
                          std::size_t size) = 0;
  // Makes what was written to a file durable on its device.
  virtual FileFault flush(Handle handle) = 0;
  // Closes the file, failed or not: the handle is gone either way.
  virtual FileFault close(Handle handle) = 0;

  // Creates a new empty file, open for writing as `temporary->handle`, in
  // the directory of `path`, under a name that no file there has. Nothing
  // named `path` is touched. Fails when what is there may not be replaced:
  // anything but a regular file (after the links the host trusts), or a
  // file the user may not write. The file stays the caller's until commit
  // or discard succeeds.
  virtual FileFault create_temporary(const std::string& path,
                                     NewFileAccess access,
                                     TemporaryFile* temporary) = 0;
  // Puts the closed temporary file in the place of the file it was made to
  // replace, in one step: a reader sees the old file or the new one, never
  // a mixture. A flushed file's directory is flushed after it, where the
  // host needs it. On failure the temporary file is still there, to
  // discard, unless `temporary.replaced` says that the new file is in place
  // and the old one, swapped out under the temporary name, could not be
  // removed, or `temporary.in_place` that the new file is in place but its
  // directory could not be flushed.
  virtual FileFault commit(TemporaryFile& temporary) = 0;
  // Removes the closed temporary file; its destination is not touched.
  virtual FileFault discard(TemporaryFile& temporary) = 0;

  // Removes the file that a file written as `path` would replace: the file
  // of that name, or the one at the end of the links that would be
  // followed; the links themselves stay. What create_temporary refuses to
  // replace is refused here too. Nothing there is no failure.
  virtual FileFault remove(const std::string& path) = 0;

  // Judges a file to be written as `path` as create_temporary would, and
  // creates or changes nothing: ok when a write could go ahead as far as
  // can be known before it is made (the links on the way trusted, the
  // directory there and open to a new name from this user, what is there
  // a regular file with no other name that the user may write). A full
  // disk or a read-only share shows only in the write. `exists` tells
  // whether a file is there, also when the judgment fails.
  // `name_as_spelled`: as TemporaryFile::name_as_spelled.
  virtual FileFault judge_write(const std::string& path, bool name_as_spelled,
                                bool* exists) = 0;

  // The lock of a door session that runs. It is taken on the existing
  // file `path` (the session's lock file, which is never replaced), by a
  // handle of its own that no program started inherits, and kept until
  // unlock_session; it never stops anyone reading, writing or replacing
  // the files beside it. A file system that refuses locks gives kNoHandle
  // and no failure, as this default does without opening anything; a host
  // that locks files gives lock_opened_file its own lock.
  virtual FileFault lock_session(const std::string& path, Handle* lock) {
    (void)path;
    *lock = kNoHandle;
    return kNoFault;
  }
  // Lets a lock go by closing its handle; nothing for kNoHandle. Nothing
  // was written through it, so a failed close loses nothing.
  void unlock_session(Handle lock) {
    if (lock != kNoHandle) (void)close(lock);
  }
  // Whether a lock_session of another run holds the file open as
  // `handle` (false where locks cannot be told).
  virtual FileFault session_locked(Handle handle, bool* locked) {
    (void)handle;
    *locked = false;
    return kNoFault;
  }

  // Appends all `size` bytes to the end of the file `path` in one write,
  // making the file when it is missing (never writable by others). An
  // existing file keeps its mode and owner; what create_temporary would
  // refuse to replace is refused here too, and so is a file that others
  // can write.
  virtual FileFault append(const std::string& path, const std::uint8_t* data,
                           std::size_t size) = 0;

  // Whether the file open as `handle`, opened as `path`, belongs to an
  // owner whose file the program takes for one of its own: the running
  // user, root, or the owner of the directory that holds it. Any other
  // account could have put it there to steer the run. A host without
  // such owners takes every file for its own.
  virtual FileFault owner_trusted(Handle handle, const std::string& path,
                                  bool* trusted) {
    (void)handle;
    (void)path;
    *trusted = true;
    return kNoFault;
  }

  // Whether `variant`, a name beside the file `path` that differs from its
  // last name in case only, would be trusted as the program's own where a name
  // in another case is looked for: one of the running user's, root's or
  // the directory's owner's, or any in a directory that accounts other
  // than its owner and group cannot write; never a link that would not be
  // followed. A host that does not tell case apart trusts every one.
  virtual FileFault variant_trusted(const std::string& path,
                                    const std::string& variant, bool* trusted) {
    (void)path;
    (void)variant;
    *trusted = true;
    return kNoFault;
  }

  // For each of the files `names` in `directory` (a directory part as
  // paths are built here: empty, or ending in a separator), the entries
  // beside it whose names differ from its own in case only, each with its
  // identity (the file itself is none): beside the file a link leads to,
  // for a name that is a link. One list per name, in their order, from one
  // reading of the directory. None on a host that does not tell case
  // apart.
  virtual FileFault case_variants(
      const std::string& directory, const std::vector<std::string>& names,
      std::vector<std::vector<NamedFile>>* variants) {
    (void)directory;
    variants->assign(names.size(), {});
    return kNoFault;
  }

  // `path` as the host writes it, for the messages that name it: each
  // "\\" as "/" on POSIX, so that a path shown can be pasted into a shell;
  // as it is elsewhere.
  virtual std::string shown_path(const std::string& path) const { return path; }

  // From begin_step() to end_step() (RunStep) the operations are one step
  // of a run: a host notes the directory of each path's directory part
  // when the step first meets it and refuses a later file there whose
  // directory is another by then ("directory replaced during the run";
  // see step_directories.h).
  virtual void begin_step() {}
  virtual void end_step() {}

 protected:
  // A host's lock on the file open as `file`: `*taken` is false, with no
  // failure, where its file system keeps no locks.
  using TakeLock = FileFault (*)(Handle file, bool* taken);

  // lock_session for a host that locks the file itself: opened as
  // open_read opens it, then locked by `take`; a file that is not locked
  // is closed again, and the lock is kNoHandle.
  FileFault lock_opened_file(const std::string& path, TakeLock take,
                             Handle* lock) {
    std::uint64_t size = 0;
    const FileFault opened = open_read(path, lock, &size);
    if (!opened.ok()) return opened;
    bool taken = false;
    const FileFault fault = take(*lock, &taken);
    if (!fault.ok() || !taken) {
      (void)close(*lock);
      *lock = kNoHandle;
    }
    return fault;
  }
};

// One step of a run (-i, or -o) on `files`, for its lifetime.
class RunStep {
 public:
  explicit RunStep(FileSystem& files) : files_(files) { files_.begin_step(); }
  ~RunStep() { files_.end_step(); }
  RunStep(const RunStep&) = delete;
  RunStep& operator=(const RunStep&) = delete;

 private:
  FileSystem& files_;
};

// A file made by create_temporary, with what its host needs to put it in
// place of its destination or remove it. A host may keep the directory of
// both open from the moment the destination was judged to the commit or
// the discard, so that no name is looked up again (POSIX does); one that
// does not keeps paths.
struct TemporaryFile {
  // Set before create_temporary: the destination's last name is taken as
  // spelled, never as a file that differs from it in case only (a host
  // that tells case apart then puts a new file beside such a one).
  bool name_as_spelled = false;
  // Open for writing until closed.
  FileSystem::Handle handle = FileSystem::kNoHandle;
  // The directory of both, held by the host until the commit or the
  // discard; kNoHandle for a host that keeps paths.
  FileSystem::Handle directory = FileSystem::kNoHandle;
  // The file's name in `directory`, or its path where there is none.
  TemporaryName name;
  // The name it replaces in `directory`, or that file's path.
  std::string destination;
  // Whether its bytes were flushed to the disk. A file that was not needs
  // only to be whole: its commit need not make the file system write it.
  bool flushed = false;
  // Whether a file was there to replace when the destination was judged.
  bool replaces = false;
  // The temporary file's path as messages show it, where that is not
  // `name` in place of the last name of the path it was made for.
  std::string shown;
  // Set by a commit that put the new file in place but left the old one
  // under the temporary name.
  bool replaced = false;
  // Set by a commit that put a flushed file in place but could not make
  // its directory durable: nothing is left to discard.
  bool in_place = false;
};

// The host's own file system.
FileSystem& host_file_system();

}  // namespace varnex

#endif  // VARNEX_PLATFORM_FILE_SYSTEM_H_
