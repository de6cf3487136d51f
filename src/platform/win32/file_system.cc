// Windows side of the file layer: paths go to the Win32 API as they are,
// found through the links that are followed (path_lookup.h). An output
// with another hard link is refused.
//
// A Handle is the 32-bit value of a Win32 file HANDLE. Windows gives kernel
// handles only 32 significant bits, so that 32- and 64-bit processes can
// share them; HandleToLong and LongToHandle are its own conversions.
#include "platform/file_system.h"

#include <algorithm>
#include <string>

#include "platform/file_rules.h"
#include "platform/step_directories.h"
#include "platform/win32/faults.h"
#include "platform/win32/path_lookup.h"
#include "platform/win32/session_lock.h"
#include "platform/win32/system_calls.h"
#include "platform/win32/temporary_files.h"
#include "platform/win32/write_all.h"

namespace varnex {
namespace {

// The most one ReadFile call is asked to move; its count is a DWORD.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

HANDLE win32_handle(FileSystem::Handle handle) { return LongToHandle(handle); }

FileSystem::Handle our_handle(HANDLE handle) { return HandleToLong(handle); }

class Win32FileSystem : public FileSystem {
 public:
  void begin_step() override { step_.begin(); }
  void end_step() override { step_.end(); }

  FileFault open_read(const std::string& path, Handle* handle,
                      std::uint64_t* size) override {
    std::string at;
    path_lookup::Entry entry;
    FileFault fault = path_lookup::resolve(path, &at, &entry);
    if (!fault.ok()) return fault;
    if (!entry.exists) return fault_from_error(ERROR_FILE_NOT_FOUND);
    fault = in_noted_directory(path);
    if (!fault.ok()) return fault;
    if (entry.directory) return {FileError::kIsDirectory, 0};
    // Others may go on reading, writing or replacing the file while it is
    // open. A link put there since the look is not followed.
    UniqueHandle file(win32_calls().CreateFileA(
        at.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!file.valid()) return last_error_fault();
    // A pipe, a console or a device such as NUL or COM1 is no file.
    if (win32_calls().GetFileType(file.get()) != FILE_TYPE_DISK) {
      return {FileError::kNotRegularFile, 0};
    }
    *handle = our_handle(file.release());
    *size = kSizeNotKnown;
    return kNoFault;
  }

  FileFault read_at(Handle handle, std::uint64_t offset, std::uint8_t* buffer,
                    std::size_t size, std::size_t* count) override {
    // On a handle opened without FILE_FLAG_OVERLAPPED the offset in the
    // OVERLAPPED only says where the read starts; the call still blocks.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    *count = 0;
    if (!win32_calls().ReadFile(
            win32_handle(handle), buffer,
            static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, &at)) {
      // A read that starts at or past the end fails with this code.
      if (GetLastError() == ERROR_HANDLE_EOF) return kNoFault;
      return last_error_fault();
    }
    *count = got;
    return kNoFault;
  }

  FileFault write(Handle handle, const std::uint8_t* data,
                  std::size_t size) override {
    return write_all(win32_handle(handle), data, size) ? kNoFault
                                                       : last_error_fault();
  }

  FileFault flush(Handle handle) override {
    return win32_calls().FlushFileBuffers(win32_handle(handle)) != 0
               ? kNoFault
               : last_error_fault();
  }

  FileFault close(Handle handle) override {
    return win32_calls().CloseHandle(win32_handle(handle)) != 0
               ? kNoFault
               : last_error_fault();
  }

  // Windows has no permission bits to choose: a new file takes the access
  // list its directory passes on, whatever `access` asks, and is made with
  // plain attributes. Only nothing or a plain file that is not read-only is
  // replaced, at the end of the links that are followed (see
  // find_destination). The temporary file goes beside that file, so that
  // the move in commit stays on one volume.
  FileFault create_temporary(const std::string& path, NewFileAccess /*access*/,
                             TemporaryFile* temporary) override {
    std::string destination;
    FileFault fault = find_destination(path, &destination);
    if (fault.ok()) fault = in_noted_directory(path);
    if (!fault.ok()) return fault;
    const unsigned long process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
      TemporaryName name;
      // A path the list could not hold is longer than any the system takes.
      if (!temporary_name(destination, process, attempt, &name)) {
        return fault_from_error(ERROR_FILENAME_EXCED_RANGE);
      }
      UniqueHandle file(win32_calls().CreateFileA(
          name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
          FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
          continue;
        }
        return fault_from_error(error);
      }
      if (!temporary_files::add(temporary_files::kWholePath, name.c_str())) {
        file.reset();
        win32_calls().DeleteFileA(name.c_str());
        return fault_from_error(ERROR_TOO_MANY_OPEN_FILES);
      }
      temporary->handle = our_handle(file.release());
      temporary->name = name;
      temporary->shown = std::string(name.view());
      temporary->destination = destination;
      return kNoFault;
    }
    return fault_from_error(ERROR_FILE_EXISTS);
  }

  FileFault commit(TemporaryFile& temporary) override {
    // On one volume this is a rename of the directory entry, done in one
    // step; write-through returns only once it is on the disk.
    if (!win32_calls().MoveFileExA(
            temporary.name.c_str(), temporary.destination.c_str(),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return last_error_fault();
    }
    temporary_files::forget(temporary_files::kWholePath,
                            temporary.name.c_str());
    return kNoFault;
  }

  FileFault discard(TemporaryFile& temporary) override {
    if (!win32_calls().DeleteFileA(temporary.name.c_str())) {
      return last_error_fault();
    }
    temporary_files::forget(temporary_files::kWholePath,
                            temporary.name.c_str());
    return kNoFault;
  }

  // open_read's handle shares reading, writing and deleting, and no
  // program started inherits it.
  FileFault lock_session(const std::string& path, Handle* lock) override {
    return lock_opened_file(
        path,
        [](Handle file, bool* taken) {
          return session_lock::take(win32_handle(file), taken);
        },
        lock);
  }
  FileFault session_locked(Handle handle, bool* locked) override {
    return session_lock::held_elsewhere(win32_handle(handle), locked);
  }

  // Appended at the end of the links that are followed, as a file written
  // there would be; the access list a new file gets is its directory's.
  FileFault append(const std::string& path, const std::uint8_t* data,
                   std::size_t size) override {
    std::string destination;
    FileFault fault = find_destination(path, &destination);
    if (fault.ok()) fault = in_noted_directory(path);
    if (!fault.ok()) return fault;
    UniqueHandle file(win32_calls().CreateFileA(
        destination.c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!file.valid()) return last_error_fault();
    if (win32_calls().GetFileType(file.get()) != FILE_TYPE_DISK) {
      return {FileError::kNotRegularFile, 0};
    }
    if (!write_all(file.get(), data, size)) return last_error_fault();
    return win32_calls().CloseHandle(file.release()) != 0 ? kNoFault
                                                          : last_error_fault();
  }

  // A drop file holds the caller's data: a failed removal is tried again
  // before it is reported.
  FileFault remove(const std::string& path) override {
    std::string destination;
    FileFault fault = find_destination(path, &destination);
    if (fault.ok()) fault = in_noted_directory(path);
    if (!fault.ok()) return fault;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (win32_calls().DeleteFileA(destination.c_str())) return kNoFault;
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return kNoFault;
    }
    return last_error_fault();
  }

  // The directory's access list is left to the write itself.
  FileFault judge_write(const std::string& path, bool /*name_as_spelled*/,
                        bool* exists) override {
    std::string destination;
    path_lookup::Entry entry;
    *exists = false;
    const FileFault fault = path_lookup::resolve(path, &destination, &entry);
    if (!fault.ok()) return fault;
    *exists = entry.exists;
    return find_destination(path, &destination);
  }

 private:
  // Finds the file that an output named `path` is written as, once its
  // links are followed (path_lookup::resolve). Fails unless that names
  // nothing yet (a dangling link's target is created) or a plain file with
  // one name that may be replaced.
  FileFault find_destination(const std::string& path,
                             std::string* destination) {
    path_lookup::Entry entry;
    const FileFault fault = path_lookup::resolve(path, destination, &entry);
    if (!fault.ok() || !entry.exists) return fault;
    if (entry.directory) return {FileError::kIsDirectory, 0};
    if (entry.read_only) {
      return {FileError::kPermissionDenied, ERROR_ACCESS_DENIED};
    }
    if (entry.names > 1) return {FileError::kOtherHardLinks, 0};
    return kNoFault;
  }

  // Whether, within a step, the directory that `path`'s directory part
  // leads to is the one the step noted for it, or the first: "directory
  // replaced during the run" otherwise.
  FileFault in_noted_directory(const std::string& path) {
    if (!step_.in_step()) return kNoFault;
    const std::string_view part = directory_part(path, true);
    std::string directory(part.empty() ? "." : part);
    if (directory.back() == ':') directory.push_back('\\');  // a drive's root
    UniqueHandle handle(win32_calls().CreateFileA(
        directory.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    BY_HANDLE_FILE_INFORMATION info;
    if (!handle.valid() ||
        !win32_calls().GetFileInformationByHandle(handle.get(), &info)) {
      return last_error_fault();
    }
    const DirectoryIdentity identity = {
        info.dwVolumeSerialNumber,
        std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
    return step_.same_as_noted(part, identity)
               ? kNoFault
               : FileFault{FileError::kDirectoryReplaced, 0};
  }

  StepDirectories step_;
};

}  // namespace

FileSystem& host_file_system() {
  static Win32FileSystem files;
  return files;
}

}  // namespace varnex
