#include "platform/win32/path_lookup.h"

// After windows.h, which it needs.
#include <winioctl.h>

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/file_rules.h"

namespace varnex::path_lookup {
namespace {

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
  if (win32_calls().GetSecurityInfo(
          file, SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION, nullptr, nullptr,
          nullptr, nullptr, &descriptor) != ERROR_SUCCESS) {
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
  if (!win32_calls().DeviceIoControl(
          file, FSCTL_GET_REPARSE_POINT, nullptr, 0, data->data(),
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

constexpr FileFault kNotTrusted = {FileError::kLinkNotTrusted, 0};

// Whether a link is one to follow: the running user's, and with no other
// name, which could put it where he never put it.
bool trusted(const Entry& entry) { return entry.owned && entry.names <= 1; }

// Moves `at` from the symbolic link `entry` to the path it leads to.
FileFault follow(const Entry& entry, std::string* at, int* hops) {
  if (*hops == kMaxLinkHops) {
    return fault_from_error(ERROR_CANT_RESOLVE_FILENAME);
  }
  ++*hops;
  if (!trusted(entry)) return kNotTrusted;
  std::string target;
  if (!to_file_api_text(entry.link.target, &target)) {
    return fault_from_error(ERROR_NO_UNICODE_TRANSLATION);
  }
  *at = reparse_point::target_path(*at, target, entry.link.relative);
  return kNoFault;
}

// What is at `path`, links not followed. Fails for what is no disk file
// or directory, and for a reparse point that cannot be read.
FileFault look_at(const std::string& path, Entry* entry) {
  constexpr DWORD kShareAll =
      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  constexpr DWORD kNotFollowed =
      FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS;
  // READ_CONTROL lets the owner be read. What denies it is opened without
  // it, and is then no link of the user's.
  // A device name opens the device, whatever directory it is in.
  const std::size_t last = path.find_last_of("\\/");
  if (is_dos_device_name(last == std::string::npos
                             ? std::string_view(path)
                             : std::string_view(path).substr(last + 1))) {
    entry->exists = true;
    return {FileError::kNotRegularFile, 0};
  }
  bool owner_readable = true;
  UniqueHandle file(win32_calls().CreateFileA(
      path.c_str(), FILE_READ_ATTRIBUTES | READ_CONTROL, kShareAll, nullptr,
      OPEN_EXISTING, kNotFollowed, nullptr));
  if (!file.valid() && GetLastError() == ERROR_ACCESS_DENIED) {
    owner_readable = false;
    file.reset(win32_calls().CreateFileA(path.c_str(), FILE_READ_ATTRIBUTES,
                                         kShareAll, nullptr, OPEN_EXISTING,
                                         kNotFollowed, nullptr));
  }
  if (!file.valid()) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return kNoFault;  // nothing
    return last_error_fault();
  }
  entry->exists = true;
  if (win32_calls().GetFileType(file.get()) != FILE_TYPE_DISK) {
    return {FileError::kNotRegularFile, 0};
  }
  BY_HANDLE_FILE_INFORMATION info;
  if (!win32_calls().GetFileInformationByHandle(file.get(), &info)) {
    return last_error_fault();
  }
  entry->directory = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  entry->read_only = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
  entry->names = info.nNumberOfLinks;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
    return kNoFault;
  }
  std::vector<std::uint8_t> data;
  if (!read_reparse_data(file.get(), &data)) return last_error_fault();
  switch (reparse_point::parse(data.data(), data.size(), &entry->link)) {
    case reparse_point::Kind::kSymbolicLink:
      entry->symbolic_link = true;
      break;
    case reparse_point::Kind::kOther:
      entry->junction = true;
      break;
    case reparse_point::Kind::kMalformed:
      return fault_from_error(ERROR_INVALID_REPARSE_DATA);
  }
  entry->owned = owner_readable && owned_by_running_user(file.get());
  return kNoFault;
}

// Judges every directory of `path`, from the top: a symbolic link is
// replaced by its target, and the new path judged again from its top; a
// junction is left to the system. Either must be the running user's.
FileFault resolve_directories(std::string* path, int* hops) {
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
    const FileFault looked = look_at(directory, &entry);
    if (!looked.ok()) return looked;
    if (!entry.exists) return kNoFault;  // opening the path says so
    if ((entry.symbolic_link || entry.junction) && !trusted(entry)) {
      return kNotTrusted;
    }
    if (entry.symbolic_link) {
      std::string target = directory;
      const FileFault followed = follow(entry, &target, hops);
      if (!followed.ok()) return followed;
      *path = target + path->substr(end);
      start = first_component(*path);
      at = start;
      continue;
    }
    at = end + 1;
  }
  return kNoFault;
}

}  // namespace

FileFault resolve(const std::string& path, std::string* resolved,
                  Entry* entry) {
  std::string at = path;
  int hops = 0;
  for (;;) {
    FileFault looked = resolve_directories(&at, &hops);
    if (!looked.ok()) return looked;
    *entry = Entry();
    looked = look_at(at, entry);
    if (!looked.ok()) return looked;
    if (entry->junction) return kNotTrusted;
    if (!entry->symbolic_link) break;
    looked = follow(*entry, &at, &hops);
    if (!looked.ok()) return looked;
  }
  *resolved = at;
  return kNoFault;
}

}  // namespace varnex::path_lookup
