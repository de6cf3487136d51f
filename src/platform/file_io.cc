#include "platform/file_io.h"

namespace varnex {

InputFile::~InputFile() {
  // Only read from: a failed close loses nothing.
  if (is_open_) (void)files_.close(handle_);
}

FileFault InputFile::open(const std::string& path) {
  const FileFault opened = files_.open_read(path, &handle_, &size_at_open_);
  is_open_ = opened.ok();
  return opened;
}

FileFault InputFile::read_at(std::uint64_t offset,
                             std::span<std::uint8_t> buffer,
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
    std::size_t part = 0;
    const FileFault read = files_.read_at(handle_, offset + got,
                                          buffer.data() + got, asked, &part);
    if (!read.ok()) return read;
    if (part == 0) break;
    got += part;
    if (part < asked && offset + got == size_at_open_) break;
  }
  *count = got;
  return kNoFault;
}

FileFault InputFile::close() {
  is_open_ = false;
  return files_.close(handle_);
}

FileFault read_file_head(FileSystem& files, const std::string& path,
                         std::span<std::uint8_t> buffer, std::size_t* count) {
  InputFile file(files);
  FileFault fault = file.open(path);
  if (fault.ok()) fault = file.read_at(0, buffer, count);
  if (fault.ok()) fault = file.close();
  return fault;
}

FileFault read_whole_file(FileSystem& files, const std::string& path,
                          std::vector<std::uint8_t>* contents) {
  InputFile file(files);
  FileFault fault = file.open(path);
  if (!fault.ok()) return fault;
  // One byte past the limit tells a file that is too large from one that
  // fills it exactly; nothing further is read. The buffer is on the stack,
  // where it costs no allocation, and is not cleared first: only the bytes
  // read are kept.
  std::uint8_t buffer[kMaxWholeFileSize + 1];
  std::size_t count = 0;
  fault = file.read_at(0, buffer, &count);
  if (fault.ok()) fault = file.close();
  if (!fault.ok()) return fault;
  contents->assign(buffer, buffer + count);
  if (count > kMaxWholeFileSize) return {FileError::kLargerThanLimit, 0};
  return kNoFault;
}

std::string beside(const std::string& path, std::string_view name) {
  const std::size_t separator = path.find_last_of("\\/");
  if (separator == std::string::npos) return std::string(name);
  return path.substr(0, separator + 1).append(name);
}

FileFault write_file_atomically(FileSystem& files, const std::string& path,
                                std::span<const std::uint8_t> contents,
                                NewFileAccess access, Durability durability,
                                std::string* left_behind,
                                bool name_as_spelled) {
  TemporaryFile temporary;
  temporary.name_as_spelled = name_as_spelled;
  FileFault fault = files.create_temporary(path, access, &temporary);
  if (!fault.ok()) return fault;
  temporary.flushed = durability == Durability::kFlushed;
  fault = files.write(temporary.handle, contents.data(), contents.size());
  if (fault.ok() && temporary.flushed) fault = files.flush(temporary.handle);
  // The file is closed whatever happened; a failed close can mean lost data.
  const FileFault closed = files.close(temporary.handle);
  if (fault.ok()) fault = closed;
  if (fault.ok()) fault = files.commit(temporary);
  if (fault.ok()) return kNoFault;
  if (temporary.in_place) return fault;
  if (temporary.replaced) {
    if (left_behind != nullptr) {
      *left_behind = temporary.shown.empty()
                         ? beside(path, temporary.name.view())
                         : temporary.shown;
    }
    return fault;
  }
  // What failed is the write's failure; one of the clean-up would hide it.
  (void)files.discard(temporary);
  return fault;
}

}  // namespace varnex
