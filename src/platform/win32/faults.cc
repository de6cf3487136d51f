/*
 * Sorts Win32 error codes into FileError kinds through one switch and keeps the raw code beside
 * the kind. Codes that call for the same message share a kind. last_error_fault feeds the switch
 * with the calling thread's last error.
 */
#include "platform/win32/faults.h"

namespace varnex {
namespace {

// ERROR_DISK_QUOTA_EXCEEDED, which MinGW's headers lack.
constexpr DWORD kDiskQuotaExceeded = 1295;

}  // namespace

FileFault fault_from_error(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
      return {FileError::kNoSuchFile, static_cast<int>(error)};
    case ERROR_ACCESS_DENIED:
    // A file held open elsewhere without sharing counts as denied too: error 32 gives
    // {kPermissionDenied, 32}.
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
    case ERROR_BAD_EXE_FORMAT:
      return {FileError::kExecFormat, static_cast<int>(error)};
    // The number is all that tells unlisted errors apart, so it must be kept here.
    default:
      return {FileError::kSystem, static_cast<int>(error)};
  }
}

// Call it before any cleanup on this thread, a CloseHandle included, since another Win32 call may
// overwrite the code.
FileFault last_error_fault() { return fault_from_error(GetLastError()); }

}  // namespace varnex
