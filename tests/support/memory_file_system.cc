#include "support/memory_file_system.h"

#include <algorithm>

namespace varnex::testing {
namespace {

std::string directory_of(const std::string& path) {
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? "" : path.substr(0, separator);
}

}  // namespace

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

bool MemoryFileSystem::step(const std::string& what) {
  ++operations;
  log.push_back(what);
  if (operations != fail_at) return true;
  fault_ = {FileError::kInputOutput, 5};
  return false;
}

bool MemoryFileSystem::fail(FileError error) {
  fault_ = {error, 0};
  return false;
}

bool MemoryFileSystem::may_write_in_directory_of(const std::string& path) {
  const std::string directory = directory_of(path);
  if (read_only_directories.count(directory)) {
    return fail(FileError::kPermissionDenied);
  }
  if (!directory.empty() && !directories.count(directory)) {
    return fail(FileError::kNoSuchFile);
  }
  return true;
}

bool MemoryFileSystem::open_read(const std::string& path, Handle* handle,
                                 std::uint64_t* size) {
  if (!step("open " + path)) return false;
  if (directories.count(path)) return fail(FileError::kIsDirectory);
  if (!files.count(path)) return fail(FileError::kNoSuchFile);
  *handle = next_handle_++;
  open_[*handle] = path;
  // The size is not given, so that every read a run makes is one of its
  // steps, up to the one that finds the end.
  *size = kSizeNotKnown;
  return true;
}

long long MemoryFileSystem::read_at(Handle handle, std::uint64_t offset,
                                    std::uint8_t* buffer, std::size_t size) {
  if (!step("read " + open_.at(handle))) return -1;
  const Bytes& data = files.at(open_.at(handle));
  if (offset >= data.size()) return 0;
  const std::size_t count = std::min<std::size_t>(
      size, data.size() - static_cast<std::size_t>(offset));
  std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), count,
              buffer);
  return static_cast<long long>(count);
}

bool MemoryFileSystem::write(Handle handle, const std::uint8_t* data,
                             std::size_t size) {
  if (!step("write " + open_.at(handle))) return false;
  Bytes& file = files[open_.at(handle)];
  file.insert(file.end(), data, data + size);
  return true;
}

bool MemoryFileSystem::flush(Handle handle) {
  return step("flush " + open_.at(handle));
}

bool MemoryFileSystem::close(Handle handle) {
  const std::string path = open_.at(handle);
  open_.erase(handle);
  return step("close " + path);
}

bool MemoryFileSystem::create_temporary(const std::string& path,
                                        NewFileAccess new_access,
                                        TemporaryFile* temporary) {
  if (!step("create " + path)) return false;
  if (!may_write_in_directory_of(path)) return false;
  const std::string name = path + ".~" + std::to_string(next_temporary_++);
  files[name] = {};
  access[name] = new_access;
  temporary->handle = next_handle_++;
  open_[temporary->handle] = name;
  if (!temporary->name.assign(name)) return fail(FileError::kNameTooLong);
  temporary->destination = path;
  return true;
}

bool MemoryFileSystem::judge_write(const std::string& path,
                                   bool /*name_as_spelled*/, bool* exists) {
  *exists = files.count(path) != 0;
  if (!step("judge " + path)) return false;
  if (directories.count(path)) return fail(FileError::kIsDirectory);
  if (!may_write_in_directory_of(path)) return false;
  return true;
}

bool MemoryFileSystem::commit(TemporaryFile& temporary) {
  const std::string from(temporary.name.view());
  const std::string& to = temporary.destination;
  if (!step("commit " + from)) return false;
  if (directories.count(to)) return fail(FileError::kIsDirectory);
  if (!files.count(from)) return fail(FileError::kNoSuchFile);
  files[to] = files[from];
  files.erase(from);
  access[to] = access[from];
  access.erase(from);
  return true;
}

bool MemoryFileSystem::discard(TemporaryFile& temporary) {
  const std::string name(temporary.name.view());
  if (!step("discard " + name)) return false;
  return files.erase(name) == 1 || fail(FileError::kNoSuchFile);
}

bool MemoryFileSystem::append(const std::string& path, const std::uint8_t* data,
                              std::size_t size) {
  if (!step("append " + path)) return false;
  if (directories.count(path)) return fail(FileError::kIsDirectory);
  if (!may_write_in_directory_of(path)) return false;
  Bytes& file = files[path];
  file.insert(file.end(), data, data + size);
  return true;
}

bool MemoryFileSystem::remove(const std::string& path) {
  if (!step("remove " + path)) return false;
  if (directories.count(path)) return fail(FileError::kIsDirectory);
  if (read_only_directories.count(directory_of(path))) {
    return fail(FileError::kPermissionDenied);
  }
  files.erase(path);
  access.erase(path);
  return true;
}

}  // namespace varnex::testing
