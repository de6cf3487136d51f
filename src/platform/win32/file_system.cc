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
  FileFault fault() const override { return last_fault_.fault(); }

  void begin_step() override { step_.begin(); }
  void end_step() override { step_.end(); }

  bool open_read(const std::string& path, Handle* handle,
                 std::uint64_t* size) override {
    std::string at;
    path_lookup::Entry entry;
    if (!resolve(path, &at, &entry)) return false;
    if (!entry.exists) {
      return fail_with(fault_from_error(ERROR_FILE_NOT_FOUND));
    }
    if (!in_noted_directory(path)) return false;
    if (entry.directory) return fail_with({FileError::kIsDirectory, 0});
    // Others may go on reading, writing or replacing the file while it is
    // open. A link put there since the look is not followed.
    UniqueHandle file(win32_calls().CreateFileA(
        at.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!file.valid()) return failed();
    // A pipe, a console or a device such as NUL or COM1 is no file.
    if (win32_calls().GetFileType(file.get()) != FILE_TYPE_DISK) {
      return fail_with({FileError::kNotRegularFile, 0});
    }
    *handle = our_handle(file.release());
    *size = kSizeNotKnown;
    return true;
  }

  long long read_at(Handle handle, std::uint64_t offset, std::uint8_t* buffer,
                    std::size_t size) override {
    // On a handle opened without FILE_FLAG_OVERLAPPED the offset in the
    // OVERLAPPED only says where the read starts; the call still blocks.
    OVERLAPPED at = {};
    at.Offset = static_cast<DWORD>(offset & 0xFFFFFFFFu);
    at.OffsetHigh = static_cast<DWORD>(offset >> 32);
    DWORD got = 0;
    if (!win32_calls().ReadFile(
            win32_handle(handle), buffer,
            static_cast<DWORD>(std::min(size, kMaxTransfer)), &got, &at)) {
      // A read that starts at or past the end fails with this code.
      if (GetLastError() == ERROR_HANDLE_EOF) return 0;
      failed();
      return -1;
    }
    return got;
  }

  bool write(Handle handle, const std::uint8_t* data,
             std::size_t size) override {
    return write_all(win32_handle(handle), data, size) || failed();
  }

  bool flush(Handle handle) override {
    return win32_calls().FlushFileBuffers(win32_handle(handle)) != 0 ||
           failed();
  }

  bool close(Handle handle) override {
    return win32_calls().CloseHandle(win32_handle(handle)) != 0 || failed();
  }

  // Windows has no permission bits to choose: a new file takes the access
  // list its directory passes on, whatever `access` asks, and is made with
  // plain attributes. Only nothing or a plain file that is not read-only is
  // replaced, at the end of the links that are followed (see
  // find_destination). The temporary file goes beside that file, so that
  // the move in commit stays on one volume.
  bool create_temporary(const std::string& path, NewFileAccess /*access*/,
                        TemporaryFile* temporary) override {
    std::string destination;
    if (!find_destination(path, &destination) || !in_noted_directory(path)) {
      return false;
    }
    const unsigned long process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
      TemporaryName name;
      // A path the list could not hold is longer than any the system takes.
      if (!temporary_name(destination, process, attempt, &name)) {
        return fail_with(fault_from_error(ERROR_FILENAME_EXCED_RANGE));
      }
      UniqueHandle file(win32_calls().CreateFileA(
          name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
          FILE_ATTRIBUTE_NORMAL, nullptr));
      if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
          continue;
        }
        return failed();
      }
      if (!temporary_files::add(temporary_files::kWholePath, name.c_str())) {
        file.reset();
        win32_calls().DeleteFileA(name.c_str());
        return fail_with(fault_from_error(ERROR_TOO_MANY_OPEN_FILES));
      }
      temporary->handle = our_handle(file.release());
      temporary->directory = -1;
      temporary->name = name;
      temporary->shown = std::string(name.view());
      temporary->destination = destination;
      return true;
    }
    return fail_with(fault_from_error(ERROR_FILE_EXISTS));
  }

  bool commit(TemporaryFile& temporary) override {
    // On one volume this is a rename of the directory entry, done in one
    // step; write-through returns only once it is on the disk.
    if (!win32_calls().MoveFileExA(
            temporary.name.c_str(), temporary.destination.c_str(),
            MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return failed();
    }
    temporary_files::forget(temporary_files::kWholePath,
                            temporary.name.c_str());
    return true;
  }

  bool discard(TemporaryFile& temporary) override {
    if (!win32_calls().DeleteFileA(temporary.name.c_str())) return failed();
    temporary_files::forget(temporary_files::kWholePath,
                            temporary.name.c_str());
    return true;
  }

  // open_read's handle shares reading, writing and deleting, and no
  // program started inherits it.
  bool lock_session(const std::string& path, Handle* lock) override {
    std::uint64_t size = 0;
    if (!open_read(path, lock, &size)) return false;
    bool taken = false;
    const FileFault fault = session_lock::take(win32_handle(*lock), &taken);
    if (!fault.ok()) {
      win32_calls().CloseHandle(win32_handle(*lock));
      return fail_with(fault);
    }
    if (!taken) {
      win32_calls().CloseHandle(win32_handle(*lock));
      *lock = -1;
    }
    return true;
  }
  void unlock_session(Handle lock) override {
    if (lock != -1) win32_calls().CloseHandle(win32_handle(lock));
  }
  bool session_locked(Handle handle, bool* locked) override {
    const FileFault fault =
        session_lock::held_elsewhere(win32_handle(handle), locked);
    return fault.ok() || fail_with(fault);
  }

  // Appended at the end of the links that are followed, as a file written
  // there would be; the access list a new file gets is its directory's.
  bool append(const std::string& path, const std::uint8_t* data,
              std::size_t size) override {
    std::string destination;
    if (!find_destination(path, &destination) || !in_noted_directory(path)) {
      return false;
    }
    UniqueHandle file(win32_calls().CreateFileA(
        destination.c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!file.valid()) return failed();
    if (win32_calls().GetFileType(file.get()) != FILE_TYPE_DISK) {
      return fail_with({FileError::kNotRegularFile, 0});
    }
    if (!write_all(file.get(), data, size)) return failed();
    return win32_calls().CloseHandle(file.release()) != 0 || failed();
  }

  // A drop file holds the caller's data: a failed removal is tried again
  // before it is reported.
  bool remove(const std::string& path) override {
    std::string destination;
    if (!find_destination(path, &destination) || !in_noted_directory(path)) {
      return false;
    }
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (win32_calls().DeleteFileA(destination.c_str())) return true;
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    }
    return failed();
  }

  // The directory's access list is left to the write itself.
  bool judge_write(const std::string& path, bool /*name_as_spelled*/,
                   bool* exists) override {
    std::string destination;
    path_lookup::Entry entry;
    *exists = false;
    if (!resolve(path, &destination, &entry)) return false;
    *exists = entry.exists;
    return find_destination(path, &destination);
  }

 private:
  // The path `path` stands for once its links are followed
  // (path_lookup::resolve).
  bool resolve(const std::string& path, std::string* resolved,
               path_lookup::Entry* entry) {
    const FileFault fault = path_lookup::resolve(path, resolved, entry);
    return fault.ok() || fail_with(fault);
  }

  // Finds the file that an output named `path` is written as (see
  // resolve). Fails unless that names nothing yet (a dangling link's target
  // is created) or a plain file with one name that may be replaced.
  bool find_destination(const std::string& path, std::string* destination) {
    path_lookup::Entry entry;
    if (!resolve(path, destination, &entry)) return false;
    if (!entry.exists) return true;
    if (entry.directory) return fail_with({FileError::kIsDirectory, 0});
    if (entry.read_only) {
      return fail_with({FileError::kPermissionDenied, ERROR_ACCESS_DENIED});
    }
    if (entry.names > 1) return fail_with({FileError::kOtherHardLinks, 0});
    return true;
  }

  // Whether, within a step, the directory that `path`'s directory part
  // leads to is the one the step noted for it, or the first; otherwise the
  // fault says so.
  bool in_noted_directory(const std::string& path) {
    if (!step_.in_step()) return true;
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
      return failed();
    }
    const DirectoryIdentity identity = {
        info.dwVolumeSerialNumber,
        std::uint64_t{info.nFileIndexHigh} << 32 | info.nFileIndexLow};
    return step_.same_as_noted(part, identity) ||
           fail_with({FileError::kDirectoryReplaced, 0});
  }

  bool failed() { return fail_with(fault_from_error(GetLastError())); }

  bool fail_with(const FileFault& fault) {
    return last_fault_.fail_with(fault);
  }

  LastFault last_fault_;
  StepDirectories step_;
};

}  // namespace

FileSystem& host_file_system() {
  static Win32FileSystem files;
  return files;
}

}  // namespace varnex
