// Windows side of the file layer: paths go to the Win32 API as they are.
//
// A symbolic link on the way to a file that is read or written, in a
// directory of its path or as its last name, is followed only when the
// running user owns it: one that another account planted in a shared
// directory (EXITINFO.BBS -> a file of the BBS's) is refused as "link not
// trusted". A directory link's target is judged again, component by
// component. A junction (a mount point) is followed as a directory of the
// path on the same condition, but never as the last name; its target is
// left to the system. Windows has no call relative to a directory held
// open, so each component is looked at by its path, just before the file
// is opened (with the last name's links not followed). An output with
// another hard link is refused.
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

#include "platform/file_rules.h"
#include "platform/file_system.h"
#include "platform/owned.h"
#include "platform/reparse_point.h"
#include "platform/session_lock-win32.h"
#include "platform/temporary_files-win32.h"
#include "platform/win32_faults.h"
#include "platform/write_all-win32.h"

namespace varnex {
namespace {

// The most one ReadFile call is asked to move; its count is a DWORD.
constexpr std::size_t kMaxTransfer = std::size_t{1} << 30;

// A file handle of the layer, closed when it goes out of scope.
struct HandleTraits {
  using Value = HANDLE;
  static inline const HANDLE kNone = INVALID_HANDLE_VALUE;
  static void close(HANDLE handle) { CloseHandle(handle); }
};
using UniqueHandle = Owned<HandleTraits>;

HANDLE win32_handle(FileSystem::Handle handle) { return LongToHandle(handle); }

FileSystem::Handle our_handle(HANDLE handle) { return HandleToLong(handle); }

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
  bool exists = false;
  bool symbolic_link = false;
  bool junction = false;  // or any reparse point but a symbolic link
  bool owned = false;     // by the running user; known for reparse points
  bool directory = false;
  bool read_only = false;
  DWORD names = 1;  // hard links
  reparse_point::SymbolicLink link;
};

// Where the components of `path` start: past a drive ("C:\"), a share
// ("\\server\share\") or a leading "\".
std::size_t first_component(const std::string& path) {
  const auto separator = [](char c) { return c == '\\' || c == '/'; };
  if (path.size() >= 2 && separator(path[0]) && separator(path[1])) {
    std::size_t at = 2;
    for (int part = 0; part < 2 && at < path.size(); ++part) {
      while (at < path.size() && !separator(path[at])) ++at;
      if (at < path.size()) ++at;
    }
    return at;
  }
  std::size_t at = path.size() >= 2 && path[1] == ':' ? 2 : 0;
  if (at < path.size() && separator(path[at])) ++at;
  return at;
}

class Win32FileSystem : public FileSystem {
 public:
  FileFault fault() const override { return record_.fault(); }

  bool open_read(const std::string& path, Handle* handle,
                 std::uint64_t* size) override {
    std::string at;
    Entry entry;
    if (!resolve(path, &at, &entry)) return false;
    if (!entry.exists) return fail_with(fault_from_error(ERROR_FILE_NOT_FOUND));
    if (entry.directory) return fail_with({FileError::kIsDirectory, 0});
    // Others may go on reading, writing or replacing the file while it is
    // open. A link put there since the look is not followed.
    UniqueHandle file(CreateFileA(
        at.c_str(), GENERIC_READ,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!file.valid()) return failed();
    // A pipe, a console or a device such as NUL or COM1 is no file.
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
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
    const unsigned long process = GetCurrentProcessId();
    for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
      TemporaryName name;
      // A path the list could not hold is longer than any the system takes.
      if (!temporary_name(destination, process, attempt, &name)) {
        return fail_with(fault_from_error(ERROR_FILENAME_EXCED_RANGE));
      }
      UniqueHandle file(CreateFileA(name.c_str(), GENERIC_WRITE, 0, nullptr,
                                    CREATE_NEW, FILE_ATTRIBUTE_NORMAL,
                                    nullptr));
      if (!file.valid()) {
        const DWORD error = GetLastError();
        if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) {
          continue;
        }
        return failed();
      }
      if (!temporary_files::add(temporary_files::kWholePath, name.c_str())) {
        file.reset();
        DeleteFileA(name.c_str());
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
    if (!MoveFileExA(temporary.name.c_str(), temporary.destination.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
      return failed();
    }
    temporary_files::forget(temporary_files::kWholePath,
                            temporary.name.c_str());
    return true;
  }

  bool discard(TemporaryFile& temporary) override {
    if (!DeleteFileA(temporary.name.c_str())) return failed();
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
    if (!session_lock::take(win32_handle(*lock), &taken)) {
      failed();
      CloseHandle(win32_handle(*lock));
      return false;
    }
    if (!taken) {
      CloseHandle(win32_handle(*lock));
      *lock = -1;
    }
    return true;
  }
  void unlock_session(Handle lock) override {
    if (lock != -1) CloseHandle(win32_handle(lock));
  }
  bool session_locked(Handle handle, bool* locked) override {
    return session_lock::held_elsewhere(win32_handle(handle), locked) ||
           failed();
  }

  // Appended at the end of the links that are followed, as a file written
  // there would be; the access list a new file gets is its directory's.
  bool append(const std::string& path, const std::uint8_t* data,
              std::size_t size) override {
    std::string destination;
    if (!find_destination(path, &destination)) return false;
    UniqueHandle file(CreateFileA(
        destination.c_str(), FILE_APPEND_DATA,
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
        OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT,
        nullptr));
    if (!file.valid()) return failed();
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
      return fail_with({FileError::kNotRegularFile, 0});
    }
    if (!write_all(file.get(), data, size)) return failed();
    return CloseHandle(file.release()) != 0 || failed();
  }

  // A drop file holds the caller's data: a failed removal is tried again
  // before it is reported.
  bool remove(const std::string& path) override {
    std::string destination;
    if (!find_destination(path, &destination)) return false;
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (DeleteFileA(destination.c_str())) return true;
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    }
    return failed();
  }

 private:
  // Finds the file that an output named `path` is written as (see
  // resolve). Fails unless that names nothing yet (a dangling link's target
  // is created) or a plain file with one name that may be replaced.
  bool find_destination(const std::string& path, std::string* destination) {
    Entry entry;
    if (!resolve(path, destination, &entry)) return false;
    if (!entry.exists) return true;
    if (entry.directory) return fail_with({FileError::kIsDirectory, 0});
    if (entry.read_only) {
      return fail_with({FileError::kPermissionDenied, ERROR_ACCESS_DENIED});
    }
    if (entry.names > 1) return fail_with({FileError::kOtherHardLinks, 0});
    return true;
  }

  // The path `path` stands for once its links are followed: each directory
  // of it and the last name, through the symbolic links the running user
  // owns, at most kMaxLinkHops of them; what is there goes to `entry`.
  bool resolve(const std::string& path, std::string* resolved, Entry* entry) {
    std::string at = path;
    int hops = 0;
    for (;;) {
      if (!resolve_directories(&at, &hops)) return false;
      *entry = Entry();
      if (!look_at(at, entry)) return false;
      if (entry->junction) return fail_with({FileError::kLinkNotTrusted, 0});
      if (!entry->symbolic_link) break;
      if (!follow(*entry, &at, &hops)) return false;
    }
    *resolved = at;
    return true;
  }

  // Judges every directory of `path`, from the top: a symbolic link is
  // replaced by its target, and the new path judged again from its top; a
  // junction is left to the system. Either must be the running user's.
  bool resolve_directories(std::string* path, int* hops) {
    std::size_t start = first_component(*path);
    std::size_t at = start;
    while (at < path->size()) {
      const std::size_t end = path->find_first_of("\\/", at);
      if (end == std::string::npos) break;  // the last name
      const std::string name = path->substr(at, end - at);
      if (name.empty() || name == "." || name == "..") {
        at = end + 1;
        continue;
      }
      const std::string directory = path->substr(0, end);
      Entry entry;
      if (!look_at(directory, &entry)) return false;
      if (!entry.exists) return true;  // opening the path says so
      if ((entry.symbolic_link || entry.junction) && !entry.owned) {
        return fail_with({FileError::kLinkNotTrusted, 0});
      }
      if (entry.symbolic_link) {
        std::string target = directory;
        if (!follow(entry, &target, hops)) return false;
        *path = target + path->substr(end);
        start = first_component(*path);
        at = start;
        continue;
      }
      at = end + 1;
    }
    return true;
  }

  // Moves `at` from the symbolic link `entry` to the path it leads to.
  bool follow(const Entry& entry, std::string* at, int* hops) {
    if (*hops == kMaxLinkHops) {
      return fail_with(fault_from_error(ERROR_CANT_RESOLVE_FILENAME));
    }
    ++*hops;
    if (!entry.owned) return fail_with({FileError::kLinkNotTrusted, 0});
    std::string target;
    if (!to_file_api_text(entry.link.target, &target)) {
      return fail_with(fault_from_error(ERROR_NO_UNICODE_TRANSLATION));
    }
    *at = reparse_point::target_path(*at, target, entry.link.relative);
    return true;
  }

  // What is at `path`, links not followed. Fails for what is no disk file
  // or directory, and for a reparse point that cannot be read.
  bool look_at(const std::string& path, Entry* entry) {
    constexpr DWORD kShareAll =
        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    constexpr DWORD kNotFollowed =
        FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
    // READ_CONTROL lets the owner be read. What denies it is opened without
    // it, and is then no link of the user's.
    bool owner_readable = true;
    UniqueHandle file(
        CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL,
                    kShareAll, nullptr, OPEN_EXISTING, kNotFollowed, nullptr));
    if (!file.valid() && GetLastError() == ERROR_ACCESS_DENIED) {
      owner_readable = false;
      file.reset(CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll,
                             nullptr, OPEN_EXISTING, kNotFollowed, nullptr));
    }
    if (!file.valid()) {
      if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;  // nothing
      return failed();
    }
    entry->exists = true;
    if (GetFileType(file.get()) != FILE_TYPE_DISK) {
      return fail_with({FileError::kNotRegularFile, 0});
    }
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(file.get(), &info)) return failed();
    entry->directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry->read_only = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    entry->names = info.nNumberOfLinks;
    if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
      return true;
    }
    std::vector<std::uint8_t> data;
    if (!read_reparse_data(file.get(), &data)) return failed();
    switch (reparse_point::parse(data.data(), data.size(), &entry->link)) {
      case reparse_point::Kind::kSymbolicLink:
        entry->symbolic_link = true;
        break;
      case reparse_point::Kind::kOther:
        entry->junction = true;
        break;
      case reparse_point::Kind::kMalformed:
        return fail_with(fault_from_error(ERROR_INVALID_REPARSE_DATA));
    }
    entry->owned = owner_readable && owned_by_running_user(file.get());
    return true;
  }

  bool failed() { return fail_with(fault_from_error(GetLastError())); }

  bool fail_with(const FileFault& fault) { return record_.fail_with(fault); }

  FaultRecord record_;
};

}  // namespace

FileSystem& host_file_system() {
  static Win32FileSystem files;
  return files;
}

}  // namespace varnex
