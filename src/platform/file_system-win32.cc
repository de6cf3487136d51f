// Windows side of the file layer: paths go to the Win32 API as they are.
//
// An output that is a symbolic link is written at the link's target, and
// the link stays, when the running user owns the link: one that another
// account planted in a shared directory (EXITINFO.BBS -> a file of the
// BBS's) is refused as "link not trusted". Other reparse points (a
// junction, a mount point) are never followed.
//
// A Handle is the 32-bit value of a Win32 file HANDLE. Windows gives kernel
// handles only 32 significant bits, so that 32- and 64-bit processes can
// share them; HandleToLong and LongToHandle are its own conversions.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// After windows.h, which it needs.
#include <aclapi.h>
#include <winioctl.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/reparse_point.h"
#include "platform/temporary_files-win32.h"
#include "platform/write_all-win32.h"

namespace varnex {
namespace {

// The most one ReadFile call is asked to move; its count is a DWORD.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

// The most symbolic links followed from one output, as on POSIX.
constexpr int kMaxLinkHops = 40;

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

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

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
    case ERROR_IO_DEVICE:
    case ERROR_CRC:
    case ERROR_READ_FAULT:
    case ERROR_WRITE_FAULT:
      return {FileError::kInputOutput, static_cast<int>(error)};
    case kDiskQuotaExceeded:
      return {FileError::kQuotaExceeded, static_cast<int>(error)};
    case ERROR_PRIVILEGE_NOT_HELD:
      return {FileError::kNotPermitted, static_cast<int>(error)};
    case ERROR_DIRECTORY:
      return {FileError::kNotDirectory, static_cast<int>(error)};
    case ERROR_FILENAME_EXCED_RANGE:
      return {FileError::kNameTooLong, static_cast<int>(error)};
    case ERROR_TOO_MANY_OPEN_FILES:
      return {FileError::kTooManyOpenFiles, static_cast<int>(error)};
    default:
      return {FileError::kSystem, static_cast<int>(error)};
  }
}

// What the process token says of `kind` (TokenUser, TokenOwner): the
// bytes of its TOKEN_USER or TOKEN_OWNER, or none when it could not be read.
std::vector<std::uint8_t> token_information(TOKEN_INFORMATION_CLASS kind) {
  std::vector<std::uint8_t> buffer;
  HANDLE token = nullptr;
  if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) {
    return buffer;
  }
  DWORD size = 0;
  GetTokenInformation(token, kind, nullptr, 0, &size);
  buffer.resize(size);
  if (size == 0 ||
      !GetTokenInformation(token, kind, buffer.data(), size, &size)) {
    buffer.clear();
  }
  CloseHandle(token);
  return buffer;
}

// Whether `owner` is the running user: the user of the process token, or
// the owner that token gives to what the process creates. The two differ
// for an elevated administrator, whose files and links belong to the
// Administrators group; otherwise the second is the user.
bool is_running_user(PSID owner) {
  static const std::vector<std::uint8_t> user = token_information(TokenUser);
  static const std::vector<std::uint8_t> creator =
      token_information(TokenOwner);
  if (!user.empty() &&
      EqualSid(owner,
               reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid)) {
    return true;
  }
  return !creator.empty() &&
         EqualSid(owner,
                  reinterpret_cast<const TOKEN_OWNER*>(creator.data())->Owner);
}

// Whether the file open as `file`, with READ_CONTROL, belongs to the
// running user.
bool owned_by_running_user(HANDLE file) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  if (GetSecurityInfo(file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, nullptr,
                      nullptr, nullptr, nullptr,
                      &descriptor) != ERROR_SUCCESS) {
    return false;
  }
  PSID owner = nullptr;
  BOOL defaulted = FALSE;
  const bool ours =
      GetSecurityDescriptorOwner(descriptor, &owner, &defaulted) &&
      owner != nullptr && is_running_user(owner);
  LocalFree(descriptor);
  return ours;
}

// The reparse data of the reparse point open as `file`.
bool read_reparse_data(HANDLE file, std::vector<std::uint8_t>* data) {
  data->resize(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
  DWORD got = 0;
  if (!DeviceIoControl(file, FSCTL_GET_REPARSE_POINT, nullptr, 0, data->data(),
                       static_cast<DWORD>(data->size()), &got, nullptr)) {
    return false;
  }
  data->resize(got);
  return true;
}

// `wide` in the code page that the ...A file functions use. False when a
// character has no place in it: a near match could name another file.
bool to_file_api_text(const std::u16string& wide, std::string* text) {
  const std::wstring characters(wide.begin(), wide.end());
  const UINT page = AreFileApisANSI() ? GetACP() : GetOEMCP();
  // UTF-8 takes no default character, and fails on a lone surrogate.
  const bool utf8 = page == CP_UTF8;
  const DWORD flags = utf8 ? WC_ERR_INVALID_CHARS : WC_NO_BEST_FIT_CHARS;
  BOOL defaulted = FALSE;
  BOOL* const any_default = utf8 ? nullptr : &defaulted;
  const int length = static_cast<int>(characters.size());
  const int size = WideCharToMultiByte(page, flags, characters.data(), length,
                                       nullptr, 0, nullptr, any_default);
  if (size <= 0 || defaulted) return false;
  text->resize(static_cast<std::size_t>(size));
  return WideCharToMultiByte(page, flags, characters.data(), length,
                             text->data(), size, nullptr,
                             any_default) == size &&
         !defaulted;
}

// What is at a path, its links not followed.
struct Entry {
  bool symbolic_link = false;
  bool owned = false;  // by the running user
  reparse_point::SymbolicLink link;
};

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
  // replaced, at the end of the links that are followed (see
  // find_destination). The temporary file goes beside that file, so that
  // the move in commit stays on one volume.
  bool create_temporary(const std::string& path, NewFileAccess /*access*/,
                        TemporaryFile* temporary) override {
    std::string destination;
    if (!find_destination(path, &destination)) return false;
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
      const std::string name = temporary_name(destination, attempt);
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
      temporary->destination = destination;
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
  // Finds the file that an output named `path` is written as: `path`
  // itself, or the end of the chain of symbolic links that starts there,
  // each owned by the running user, at most kMaxLinkHops of them. Fails
  // unless that names nothing yet (a dangling link's target is created) or
  // a plain file that may be replaced.
  bool find_destination(const std::string& path, std::string* destination) {
    std::string at = path;
    for (int hops = 0;; ++hops) {
      Entry entry;
      if (!look_at(at, &entry)) return false;
      if (!entry.symbolic_link) break;
      if (hops == kMaxLinkHops) {
        return fail_with(fault_from_error(ERROR_CANT_RESOLVE_FILENAME));
      }
      if (!entry.owned) return fail_with({FileError::kLinkNotTrusted, 0});
      std::string target;
      if (!to_file_api_text(entry.link.target, &target)) {
        return fail_with(fault_from_error(ERROR_NO_UNICODE_TRANSLATION));
      }
      at = reparse_point::target_path(at, target, entry.link.relative);
    }
    *destination = at;
    return true;
  }

  // What is at `path`, links not followed. Succeeds for nothing there, a
  // plain file that may be replaced, and a symbolic link to judge; a
  // junction or any other reparse point is refused.
  bool look_at(const std::string& path, Entry* entry) {
    constexpr DWORD kShareAll =
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    constexpr DWORD kNotFollowed =
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
    // READ_CONTROL lets the owner be read. What denies it is opened without
    // it, and is then no link of the user's.
    bool owner_readable = true;
    HANDLE file =
        CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                    kShareAll, nullptr, OPEN_EXISTING, kNotFollowed, nullptr);
    if (file == INVALID_HANDLE_VALUE && GetLastError() == ERROR_ACCESS_DENIED) {
      owner_readable = false;
      file = CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr,
                         OPEN_EXISTING, kNotFollowed, nullptr);
    }
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = GetLastError();
      if (error == ERROR_FILE_NOT_FOUND) return true;  // a new file
      return failed();
    }
    FileFault refused;
    BY_HANDLE_FILE_INFORMATION info;
    std::vector<std::uint8_t> data;
    if (GetFileType(file) != FILE_TYPE_DISK) {
      refused = {FileError::kNotRegularFile, 0};
    } else if (!GetFileInformationByHandle(file, &info)) {
      refused = fault_from_error(GetLastError());
    } else if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      if (!read_reparse_data(file, &data)) {
        refused = fault_from_error(GetLastError());
      } else {
        switch (reparse_point::parse(data.data(), data.size(), &entry->link)) {
          case reparse_point::Kind::kSymbolicLink:
            entry->symbolic_link = true;
            entry->owned = owner_readable && owned_by_running_user(file);
            break;
          case reparse_point::Kind::kOther:
            refused = {FileError::kLinkNotTrusted, 0};
            break;
          case reparse_point::Kind::kMalformed:
            refused = fault_from_error(ERROR_INVALID_REPARSE_DATA);
            break;
        }
      }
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
