// Whole-file reading and writing on top of the FileSystem operations.
#ifndef VARNEX_PLATFORM_FILE_IO_H_
#define VARNEX_PLATFORM_FILE_IO_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace varnex {

// An input file, open from a successful open() until close() or the end of
// its scope. Any failure of open, read or close makes the read fail: a file
// whose bytes could not all be had is treated as one that could not be
// opened.
class InputFile {
 public:
  explicit InputFile(FileSystem& files) : files_(files) {}
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  FileFault open(const std::string& path);
  // Reads from `offset` until `buffer` is full or the file ends; the number
  // of bytes read goes to `count`.
  FileFault read_at(std::uint64_t offset, std::span<std::uint8_t> buffer,
                    std::size_t* count);
  FileFault close();

  // The open file, for what is asked of the file itself (its owner, a lock
  // on it).
  FileSystem::Handle handle() const { return handle_; }

 private:
  FileSystem& files_;
  FileSystem::Handle handle_ = FileSystem::kNoHandle;
  std::uint64_t size_at_open_ = FileSystem::kSizeNotKnown;
  bool is_open_ = false;
};

// Reads the first `buffer.size()` bytes of a file (fewer when it is
// shorter); the number read goes to `count`.
FileFault read_file_head(FileSystem& files, const std::string& path,
                         std::span<std::uint8_t> buffer, std::size_t* count);

// Reads a whole file of at most kMaxWholeFileSize bytes; a longer one fails
// with kLargerThanLimit, and nothing past the limit is read.
FileFault read_whole_file(FileSystem& files, const std::string& path,
                          std::vector<std::uint8_t>* contents);

// `path` with its last component (after "\\" or "/") replaced by `name`.
std::string beside(const std::string& path, std::string_view name);

// Whether a written file must be on the disk before it replaces the old one.
enum class Durability {
  // A drop file lives for one door session: after a crash the BBS writes it
  // again, so it needs to be whole, not flushed.
  kWhole,
  // The caller's permanent record and a session being carried back:
  // flushed before the rename and its directory after it, so that a crash
  // leaves the old file or the new one, never an empty file, and one whose
  // write returned is there after a crash.
  kFlushed,
};

// Writes `contents` as the file `path`, whole or not at all: the bytes go to
// a new file beside it, which is closed (flushed first when `durability`
// says so) and renamed over `path`. On any failure `path` is as it was and
// the new file is removed, with two exceptions: when the new file is in
// place but the old one could not be removed, the write fails with the path
// of the old one in `left_behind` (when given); when a flushed file is in
// place but its directory could not be flushed, the write fails with the
// new file there. With `name_as_spelled` the
// file's own name is written as spelled even where a name that differs
// from it in case only is there (TemporaryFile::name_as_spelled).
FileFault write_file_atomically(FileSystem& files, const std::string& path,
                                std::span<const std::uint8_t> contents,
                                NewFileAccess access, Durability durability,
                                std::string* left_behind = nullptr,
                                bool name_as_spelled = false);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_FILE_IO_H_
