/*
 * Stands in for a disk with maps held in memory, so that a test can follow the file operations and
 * make a chosen one fail. Each operation passes through step, which counts and logs it, and a
 * failure injected there returns before any file's bytes change. Handles lead to a path, and the
 * path to its bytes. A replacement is built under a temporary name and takes its destination's
 * place at commit, or is dropped by discard.
 */
#include "support/memory_file_system.h"

#include <algorithm>

namespace varnex::testing {
namespace {

// Only a backslash separates: "max\A.BBS" gives "max", a bare name gives "".
std::string directory_of(const std::string& path) {
  const std::size_t separator = path.find_last_of('\\');
  return separator == std::string::npos ? "" : path.substr(0, separator);
}

}  // namespace

Bytes bytes_of(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

// The count goes up before the comparison, so from a count of 0 the first step is number 1. The
// step whose number equals fail_at is logged like the rest.
FileFault MemoryFileSystem::step(const std::string& what) {
  ++operations;
  log.push_back(what);
  if (operations != fail_at) return kNoFault;
  return {FileError::kInputOutput, 5};
}

// Not a step of its own, so the count stays as it is. A directory in the read-only set is denied
// even when `directories` lacks it.
FileFault MemoryFileSystem::may_write_in_directory_of(const std::string& path) {
  const std::string directory = directory_of(path);
  if (read_only_directories.count(directory)) {
    return {FileError::kPermissionDenied, 0};
  }
  if (!directory.empty() && !directories.count(directory)) {
    return {FileError::kNoSuchFile, 0};
  }
  return kNoFault;
}

FileFault MemoryFileSystem::open_read(const std::string& path, Handle* handle,
                                      std::uint64_t* size) {
  if (const FileFault failed = step("open " + path); !failed.ok()) {
    return failed;
  }
  if (directories.count(path)) return {FileError::kIsDirectory, 0};
  if (!files.count(path)) return {FileError::kNoSuchFile, 0};
  *handle = next_handle_++;
  open_[*handle] = path;
  // The size is not given, so that every read a run makes is one of its
  // steps, up to the one that finds the end.
  *size = kSizeNotKnown;
  return kNoFault;
}

FileFault MemoryFileSystem::read_at(Handle handle, std::uint64_t offset,
                                    std::uint8_t* buffer, std::size_t size,
                                    std::size_t* count) {
  if (const FileFault failed = step("read " + open_.at(handle)); !failed.ok()) {
    return failed;
  }
  const Bytes& data = files.at(open_.at(handle));
  *count = 0;
  // Reading at or past the end is no fault; the count of 0 tells the caller. Of 10 bytes, 4 asked
  // for at offset 8 give 2.
  if (offset >= data.size()) return kNoFault;
  *count = std::min<std::size_t>(
      size, data.size() - static_cast<std::size_t>(offset));
  std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(offset), *count,
              buffer);
  return kNoFault;
}

FileFault MemoryFileSystem::write(Handle handle, const std::uint8_t* data,
                                  std::size_t size) {
  if (const FileFault failed = step("write " + open_.at(handle));
      !failed.ok()) {
    return failed;
  }
  Bytes& file = files[open_.at(handle)];
  file.insert(file.end(), data, data + size);
  return kNoFault;
}

FileFault MemoryFileSystem::flush(Handle handle) {
  return step("flush " + open_.at(handle));
}

// The handle is gone even when the step fails, so a failed close cannot be repeated. The path is
// copied first because the erase destroys the stored string.
FileFault MemoryFileSystem::close(Handle handle) {
  const std::string path = open_.at(handle);
  open_.erase(handle);
  return step("close " + path);
}

FileFault MemoryFileSystem::create_temporary(const std::string& path,
                                             NewFileAccess new_access,
                                             TemporaryFile* temporary) {
  if (const FileFault failed = step("create " + path); !failed.ok()) {
    return failed;
  }
  if (const FileFault refused = may_write_in_directory_of(path);
      !refused.ok()) {
    return refused;
  }
  // The running number keeps two temporaries for one path apart, such as "A.BBS.~1" and
  // "A.BBS.~2".
  const std::string name = path + ".~" + std::to_string(next_temporary_++);
  files[name] = {};
  access[name] = new_access;
  temporary->handle = next_handle_++;
  open_[temporary->handle] = name;
  if (!temporary->name.assign(name)) return {FileError::kNameTooLong, 0};
  temporary->destination = path;
  return kNoFault;
}

// `exists` is set before the step, so the caller has it even when a fault is returned.
FileFault MemoryFileSystem::judge_write(const std::string& path,
                                        bool /*name_as_spelled*/,
                                        bool* exists) {
  *exists = files.count(path) != 0;
  if (const FileFault failed = step("judge " + path); !failed.ok()) {
    return failed;
  }
  if (directories.count(path)) return {FileError::kIsDirectory, 0};
  return may_write_in_directory_of(path);
}

// The refusals come before the move, so a failed commit leaves the temporary and the old
// destination whole. The access given at creation replaces the destination's.
FileFault MemoryFileSystem::commit(TemporaryFile& temporary) {
  const std::string from(temporary.name.view());
  const std::string& to = temporary.destination;
  if (const FileFault failed = step("commit " + from); !failed.ok()) {
    return failed;
  }
  if (directories.count(to)) return {FileError::kIsDirectory, 0};
  if (!files.count(from)) return {FileError::kNoSuchFile, 0};
  files[to] = files[from];
  files.erase(from);
  access[to] = access[from];
  access.erase(from);
  return kNoFault;
}

FileFault MemoryFileSystem::discard(TemporaryFile& temporary) {
  const std::string name(temporary.name.view());
  if (const FileFault failed = step("discard " + name); !failed.ok()) {
    return failed;
  }
  // A second discard, or one after a successful commit, finds no entry and reports that.
  if (files.erase(name) != 1) return {FileError::kNoSuchFile, 0};
  return kNoFault;
}

FileFault MemoryFileSystem::append(const std::string& path,
                                   const std::uint8_t* data, std::size_t size) {
  if (const FileFault failed = step("append " + path); !failed.ok()) {
    return failed;
  }
  if (directories.count(path)) return {FileError::kIsDirectory, 0};
  if (const FileFault refused = may_write_in_directory_of(path);
      !refused.ok()) {
    return refused;
  }
  // A path not yet in the map starts as an empty file here, so append also creates.
  Bytes& file = files[path];
  file.insert(file.end(), data, data + size);
  return kNoFault;
}

// Removing a file that is not there succeeds, and a missing directory is not reported either.
FileFault MemoryFileSystem::remove(const std::string& path) {
  if (const FileFault failed = step("remove " + path); !failed.ok()) {
    return failed;
  }
  if (directories.count(path)) return {FileError::kIsDirectory, 0};
  if (read_only_directories.count(directory_of(path))) {
    return {FileError::kPermissionDenied, 0};
  }
  files.erase(path);
  access.erase(path);
  return kNoFault;
}

}  // namespace varnex::testing
