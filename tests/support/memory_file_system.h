// A file system in memory for whole runs in one process. It keeps each
// file's bytes by path exactly as the program spells it, counts every
// operation, and can be told to fail the k-th one.
#ifndef VARNEX_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
#define VARNEX_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace varnex::testing {

using Bytes = std::vector<std::uint8_t>;

class MemoryFileSystem : public FileSystem {
 public:
  std::map<std::string, Bytes> files;
  // Paths that exist as directories: nothing can be read from them or
  // renamed over them.
  std::set<std::string> directories;
  // Directories in which no file can be created.
  std::set<std::string> read_only_directories;
  // The access each file was created with, by path.
  std::map<std::string, NewFileAccess> access;

  // Fails the operation with this 1-based number, as the host's error 5
  // (an input or output error); 0 fails none.
  int fail_at = 0;
  int operations = 0;
  std::vector<std::string> log;  // "open MAX.PRM", "write EXITINFO.BBS.~1"...

  FileFault open_read(const std::string& path, Handle* handle,
                      std::uint64_t* size) override;
  FileFault read_at(Handle handle, std::uint64_t offset, std::uint8_t* buffer,
                    std::size_t size, std::size_t* count) override;
  FileFault write(Handle handle, const std::uint8_t* data,
                  std::size_t size) override;
  FileFault flush(Handle handle) override;
  FileFault close(Handle handle) override;
  // A temporary file's name is its path, its destination the path given.
  FileFault create_temporary(const std::string& path, NewFileAccess new_access,
                             TemporaryFile* temporary) override;
  FileFault commit(TemporaryFile& temporary) override;
  FileFault discard(TemporaryFile& temporary) override;
  // Refused as create_temporary refuses, and for a directory in the way.
  FileFault judge_write(const std::string& path, bool name_as_spelled,
                        bool* exists) override;

  // Appends to the file of that path, made when missing.
  FileFault append(const std::string& path, const std::uint8_t* data,
                   std::size_t size) override;
  // Removes the file of that path; a directory is refused.
  FileFault remove(const std::string& path) override;

  // Handles still open.
  std::size_t open_handles() const { return open_.size(); }

 private:
  // Counts and logs the operation `what`; fails the one of fail_at.
  FileFault step(const std::string& what);
  // Whether a file may be made in the directory of `path`: one that is
  // there and not read-only.
  FileFault may_write_in_directory_of(const std::string& path);

  std::map<Handle, std::string> open_;
  Handle next_handle_ = 3;
  int next_temporary_ = 1;
};

// Bytes of a text.
Bytes bytes_of(std::string_view text);

// The destination of an operation of the log that commits a temporary file
// ("commit C:\DOOR\DOOR.SYS.~2" gives "C:\DOOR\DOOR.SYS"), or "" for any
// other operation.
inline std::string commit_destination(const std::string& operation) {
  if (!operation.starts_with("commit ")) return "";
  return operation.substr(7, operation.rfind(".~") - 7);
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_MEMORY_FILE_SYSTEM_H_
