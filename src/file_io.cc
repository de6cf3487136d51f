/*
 * Reads files by offset and replaces files whole, through the FileSystem passed in. An InputFile
 * holds one handle: open() must succeed before read_at(), and close() reports whether the end went
 * well, while the destructor covers the early returns. The two read functions run that sequence on
 * a local InputFile. The writer works on a raw handle and closes it itself.
 */
#include "file_io.h"

#include <array>

namespace varnex {

InputFile::~InputFile() {
  if (is_open_) files_.close(handle_);
}

bool InputFile::open(const std::string& path) {
  is_open_ = files_.open_read(path, &handle_);
  return is_open_;
}

bool InputFile::read_at(std::uint64_t offset, std::span<std::uint8_t> buffer,
                        std::size_t* count) {
  // One read is enough: a read of a file returns fewer bytes than asked
  // only where the file ends.
  const long long got =
      files_.read_at(handle_, offset, buffer.data(), buffer.size());
  if (got < 0) return false;
  *count = static_cast<std::size_t>(got);
  return true;
}

bool InputFile::close() {
  // Cleared before the close, so the destructor does not close the handle a second time, even when
  // this close fails.
  is_open_ = false;
  return files_.close(handle_);
}

bool read_file_head(FileSystem& files, const std::string& path,
                    std::span<std::uint8_t> buffer, std::size_t* count) {
  InputFile file(files);
  return file.open(path) && file.read_at(0, buffer, count) && file.close();
}

bool read_whole_file(FileSystem& files, const std::string& path,
                     std::vector<std::uint8_t>* contents) {
  InputFile file(files);
  if (!file.open(path)) return false;
  contents->clear();
  std::array<std::uint8_t, 4096> chunk;
  for (;;) {
    std::size_t count = 0;
    // The bytes gathered so far give the next offset. A failed read leaves them in `contents`.
    if (!file.read_at(contents->size(), chunk, &count)) return false;
    contents->insert(contents->end(), chunk.begin(),
                     chunk.begin() + static_cast<std::ptrdiff_t>(count));
    // A short chunk is the end: 10,000 bytes come as 4096, 4096 and 1808. A file of exactly 4096
    // bytes takes a second read, which returns 0.
    if (count < chunk.size()) break;
  }
  return file.close();
}

bool write_file_atomically(FileSystem& files, const std::string& path,
                           std::span<const std::uint8_t> contents,
                           NewFileAccess access) {
  FileSystem::Handle handle = -1;
  std::string temporary;
  if (!files.create_temporary(path, access, &handle, &temporary)) return false;
  // Flushed before the rename below, so `path` is not replaced until the new contents have been
  // written out.
  const bool written = files.write(handle, contents.data(), contents.size()) &&
                       files.flush(handle);
  // The file is closed whatever happened; a failed close can mean lost data.
  const bool closed = files.close(handle);
  if (written && closed && files.rename_over(temporary, path)) return true;
  files.remove(temporary);
  return false;
}

}  // namespace varnex
