// The files of the host, behind one small interface so that a run can be
// tested against a double that fails any single operation.
//
// Paths are texts as the program builds them, with "\" between directories.
// Each host maps them onto its own file system: POSIX takes every "\" as
// "/", Windows uses the text as it is.
#ifndef VARNEX_PLATFORM_FILE_SYSTEM_H_
#define VARNEX_PLATFORM_FILE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file_fault.h"

namespace varnex {

// Who may read a file the program creates. A file that replaces another
// keeps its owner and group where the host lets the process give them.
enum class NewFileAccess {
  kDefault,  // as the host gives new files
  // Never readable or writable by others (it holds secrets): new, what the
  // umask allows of owner and group read and write; replacing a file, that
  // file's bits for its owner and group.
  kOwnerOnly,
  kLikeExisting,  // the permission bits of the file it replaces, if any
};

class FileSystem {
 public:
  using Handle = int;

  virtual ~FileSystem() = default;

  // Opens an existing regular file for reading, as binary data, without
  // waiting: anything else (a FIFO, a device, a directory) fails at once.
  virtual bool open_read(const std::string& path, Handle* handle) = 0;
  // Reads up to `size` bytes from file offset `offset`: fewer only where
  // the file ends. Returns the number of bytes read, 0 at or past the end
  // of the file, -1 on an error (reading a directory is one).
  virtual long long read_at(Handle handle, std::uint64_t offset,
                            std::uint8_t* buffer, std::size_t size) = 0;
  // Writes all `size` bytes at the end of a file made by create_temporary.
  virtual bool write(Handle handle, const std::uint8_t* data,
                     std::size_t size) = 0;
  // Makes what was written to a file durable on its device.
  virtual bool flush(Handle handle) = 0;
  virtual bool close(Handle handle) = 0;

  // Creates a new empty file, open for writing, in the directory of
  // `path`, under a name that no file there has; its path goes to
  // `temporary_path`. Nothing named `path` is touched. Fails when what is
  // there may not be replaced: anything but a regular file (after the links
  // the host trusts), or a file the user may not write.
  virtual bool create_temporary(const std::string& path, NewFileAccess access,
                                Handle* handle,
                                std::string* temporary_path) = 0;
  // Puts the file `from` in the place of `to` in one step: a reader of `to`
  // sees the old file or the new one, never a mixture.
  virtual bool rename_over(const std::string& from, const std::string& to) = 0;
  virtual bool remove(const std::string& path) = 0;

  // Why the last operation that returned false (or -1) failed.
  virtual FileFault fault() const = 0;
};

// The host's own file system.
FileSystem& host_file_system();

}  // namespace varnex

#endif  // VARNEX_PLATFORM_FILE_SYSTEM_H_
