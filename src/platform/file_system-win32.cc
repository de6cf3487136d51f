// Windows side of the file layer: paths go to the Win32 API as they are.
//
// A Handle is the 32-bit value of a Win32 file HANDLE. Windows gives kernel
// handles only 32 significant bits, so that 32- and 64-bit processes can
// share them; HandleToLong and LongToHandle are its own conversions.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/file_system.h"
#include "platform/temporary_files-win32.h"
#include "platform/write_all-win32.h"

namespace varnex {
namespace {

// The most one ReadFile call is asked to move; its count is a DWORD.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

HANDLE win32_handle(FileSystem::Handle handle) { return LongToHandle(handle); }

FileSystem::Handle our_handle(HANDLE handle) { return HandleToLong(handle); }

// The temporary file's name: the destination's with a suffix that holds the
// process id and a counter, so parallel runs on one directory never meet.
std::string temporary_name(const std::string& path, unsigned attempt) {
  char suffix[40];
  std::snprintf(suffix, sizeof suffix, ".~%lx-%u",
                static_cast<unsigned long>(GetCurrentProcessId()), attempt);
  return path + suffix;
}

FileFault fault_from_error(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return {FileError::kNoSuchFile, static_cast<int>(error)};
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
      return {FileError::kPermissionDenied, static_cast<int>(error)};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return {FileError::kNoSpace, static_cast<int>(error)};
    case ERROR_FILE_TOO_LARGE:
      return {FileError::kFileTooLarge, static_cast<int>(error)};
    case ERROR_WRITE_PROTECT:
      return {FileError::kReadOnlyFileSystem, static_cast<int>(error)};
    case ERROR_CANT_RESOLVE_FILENAME:
      return {FileError::kTooManyLinks, static_cast<int>(error)};
    default:
      return {FileError::kSystem, static_cast<int>(error)};
  }
}

class Win32FileSystem : public FileSystem {
 public:
  FileFault fault() const override { return fault_; }

  bool open_read(const std::string& path, Handle* handle) override {
    // Without FILE_FLAG_BACKUP_SEMANTICS a directory does not open. Others
    // may go on reading, writing or replacing the file while it is open.
    const HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ,
                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      // A directory is refused with "access denied"; say what it is.
      const DWORD error = GetLastError();
      const DWORD attributes = GetFileAttributesA(path.c_str());
      if (attributes != INVALID_FILE_ATTRIBUTES &&
          (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return fail_with({FileError::kIsDirectory, static_cast<int>(error)});
      }
      SetLastError(error);
      return failed();
    }
    // A pipe, a console or a device such as NUL or COM1 is no file.
    if (GetFileType(file) != FILE_TYPE_DISK) {
      CloseHandle(file);
      return fail_with({FileError::kNotRegularFile, 0});
    }
    *handle = our_handle(file);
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
    if (!ReadFile(win32_handle(handle), buffer,
                  static_cast<DWORD>(std::min(size, kMaxTransfer)), &got,
                  &at)) {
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
    return FlushFileBuffers(win32_handle(handle)) != 0 || failed();
  }

  bool close(Handle handle) override {
    return CloseHandle(win32_handle(handle)) != 0 || failed();
  }

  // Windows has no permission bits to choose: a new file takes the access
  // list its directory passes on, whatever `access` asks, and is made with
  // plain attributes. Only nothing or a plain file that is not read-only is
  // replaced (see may_replace).
  bool create_temporary(const std::string& path, NewFileAccess /*access*/,
                        TemporaryFile* temporary) override {
    if (!may_replace(path)) return false;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::string name = temporary_name(path, attempt);
      const HANDLE file =
          CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                      FILE_ATTRIBUTE_NORMAL, nullptr);
      if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
          continue;
        }
        return failed();
      }
      if (!temporary_files::add(name.c_str())) {
        CloseHandle(file);
        DeleteFileA(name.c_str());
        return fail_with(fault_from_error(ERROR_TOO_MANY_OPEN_FILES));
      }
      temporary->handle = our_handle(file);
      temporary->directory = -1;
      temporary->name = name;
      temporary->destination = path;
      return true;
    }
    return failed();
  }

  bool commit(TemporaryFile& temporary) override {
    // On one volume this is a rename of the directory entry, done in one
    // step; write-through returns only once it is on the disk.
    if (!MoveFileExA(temporary.name.c_str(), temporary.destination.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return failed();
    }
    temporary_files::forget(temporary.name.c_str());
    return true;
  }

  bool discard(TemporaryFile& temporary) override {
    if (!DeleteFileA(temporary.name.c_str())) return failed();
    temporary_files::forget(temporary.name.c_str());
    return true;
  }

 private:
  // Whether `path` names nothing or a plain file that may be replaced. A
  // reparse point (a symbolic link, a junction) is never replaced nor
  // followed: who made it is not checked here, so a link planted in a
  // shared directory cannot lead a write elsewhere.
  bool may_replace(const std::string& path) {
    const HANDLE file = CreateFileA(
        path.c_str(), FILE_READ_ATTRIBUTES,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING,
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) return true;  // a new file
      return failed();
    }
    FileFault refused;
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK) {
      refused = {FileError::kNotRegularFile, 0};
    } else if (!GetFileInformationByHandle(file, &info)) {
      refused = fault_from_error(GetLastError());
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      refused = {FileError::kLinkNotTrusted, 0};
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
      refused = {FileError::kIsDirectory, 0};
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
      refused = {FileError::kPermissionDenied, ERROR_ACCESS_DENIED};
    }
    CloseHandle(file);
    if (refused.error != FileError::kNone) return fail_with(refused);
    return true;
  }

  bool failed() { return fail_with(fault_from_error(GetLastError())); }

  bool fail_with(const FileFault& fault) {
    fault_ = fault;
    return false;
  }

  FileFault fault_;
};

}  // namespace

FileSystem& host_file_system() {
  static Win32FileSystem files;
  return files;
}

}  // namespace varnex
