#include "platform/file_io.h"

namespace varnex {

InputFile::~InputFile() {
  if (is_open_) files_.close(handle_);
}

bool InputFile::open(const std::string& path) {
  is_open_ = files_.open_read(path, &handle_, &size_at_open_);
  return is_open_;
}

bool InputFile::read_at(std::uint64_t offset, std::span<std::uint8_t> buffer,
                        std::size_t* count) {
  // A read may return fewer bytes than asked before the end of the file (a
  // signal, a network file system): read on until the buffer is full or a
  // read returns nothing. A read cut short exactly where the file ended
  // when it was opened is its end: the read after it, which would only say
  // so, is not made. Anywhere else a short read may be a part, or the file
  // changed, and the next read tells.
  std::size_t got = 0;
  while (got < buffer.size()) {
    const std::size_t asked = buffer.size() - got;
    const long long part =
        files_.read_at(handle_, offset + got, buffer.data() + got, asked);
    if (part < 0) return false;
    if (part == 0) break;
    got += static_cast<std::size_t>(part);
    if (static_cast<std::size_t>(part) < asked &&
        offset + got == size_at_open_) {
      break;
    }
  }
  *count = got;
  return true;
}

bool InputFile::close() {
  is_open_ = false;
  return files_.close(handle_);
}

bool read_file_head(FileSystem& files, const std::string& path,
                    std::span<std::uint8_t> buffer, std::size_t* count,
                    FileFault* fault) {
  InputFile file(files);
  if (file.open(path) && file.read_at(0, buffer, count) && file.close()) {
    return true;
  }
  *fault = files.fault();
  return false;
}

bool read_whole_file(FileSystem& files, const std::string& path,
                     std::vector<std::uint8_t>* contents, FileFault* fault) {
  InputFile file(files);
  if (!file.open(path)) {
    *fault = files.fault();
    return false;
  }
  // One byte past the limit tells a file that is too large from one that
  // fills it exactly; nothing further is read. The buffer is on the stack,
  // where it costs no allocation, and is not cleared first: only the bytes
  // read are kept.
  std::uint8_t buffer[kMaxWholeFileSize + 1];
  std::size_t count = 0;
  if (!file.read_at(0, buffer, &count) || !file.close()) {
    *fault = files.fault();
    return false;
  }
  contents->assign(buffer, buffer + count);
  if (count > kMaxWholeFileSize) {
    *fault = {FileError::kLargerThanLimit, 0};
    return false;
  }
  return true;
}

std::string beside(const std::string& path, std::string_view name) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return std::string(name);
  return path.substr(0, separator + 1).append(name);
}

bool write_file_atomically(FileSystem& files, const std::string& path,
                           std::span<const std::uint8_t> contents,
                           NewFileAccess access, Durability durability,
                           FileFault* fault, std::string* left_behind,
                           bool name_as_spelled) {
  TemporaryFile temporary;
  temporary.name_as_spelled = name_as_spelled;
  if (!files.create_temporary(path, access, &temporary)) {
    *fault = files.fault();
    return false;
  }
  temporary.flushed = durability == Durability::kFlushed;
  bool ok = files.write(temporary.handle, contents.data(), contents.size()) &&
            (!temporary.flushed || files.flush(temporary.handle));
  if (!ok) *fault = files.fault();
  // The file is closed whatever happened; a failed close can mean lost data.
  if (!files.close(temporary.handle) && ok) {
    *fault = files.fault();
    ok = false;
  }
  if (ok && files.commit(temporary)) return true;
  if (ok) *fault = files.fault();
  if (temporary.in_place) return false;
  if (temporary.replaced) {
    if (left_behind != nullptr) {
      *left_behind = temporary.shown.empty()
                         ? beside(path, temporary.name.view())
                         : temporary.shown;
    }
    return false;
  }
  files.discard(temporary);
  return false;
}

}  // namespace varnex
