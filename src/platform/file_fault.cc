#include "platform/file_fault.h"

namespace varnex {

std::string reason_text(const FileFault& fault) {
  switch (fault.error) {
    case FileError::kNoSuchFile:
      return "No such file or directory";
    case FileError::kPermissionDenied:
      return "Permission denied";
    case FileError::kIsDirectory:
      return "Is a directory";
    case FileError::kNoSpace:
      return "No space left on device";
    case FileError::kFileTooLarge:
      return "File too large";
    case FileError::kReadOnlyFileSystem:
      return "Read-only file system";
    case FileError::kTooManyLinks:
      return "Too many levels of symbolic links";
    case FileError::kNotRegularFile:
      return "not a regular file";
    case FileError::kLargerThanLimit:
      return "larger than 65536 bytes";
    case FileError::kLinkNotTrusted:
      return "link not trusted";
    case FileError::kInputOutput:
      return "Input/output error";
    case FileError::kQuotaExceeded:
      return "Disk quota exceeded";
    case FileError::kNotPermitted:
      return "Operation not permitted";
    case FileError::kNotDirectory:
      return "Not a directory";
    case FileError::kNameTooLong:
      return "File name too long";
    case FileError::kTooManyOpenFiles:
      return "Too many open files";
    case FileError::kOtherHardLinks:
      return "has other hard links";
    case FileError::kMoreThanOneFile:
      return "more than one file of that name";
    case FileError::kDirectoryOfAnotherAccount:
      return "directory of another account";
    case FileError::kFileOfAnotherAccount:
      return "file of another account";
    case FileError::kDirectoryReplaced:
      return "directory replaced during the run";
    case FileError::kWritableByOthers:
      return "writable by others";
    case FileError::kExecFormat:
      return "Exec format error";
    case FileError::kNotSafeForCmd:
      return "argument not safe for cmd.exe";
    case FileError::kNone:
    case FileError::kSystem:
      break;
  }
  return "system error " + std::to_string(fault.code);
}

}  // namespace varnex
