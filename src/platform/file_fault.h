// Why a file operation of the host failed, in words that are the same on
// every host: the reason line under a message that names a file. Every
// operation of the file layer that can fail returns one, as leveldb's calls
// return a Status: ok when nothing failed, and otherwise the reason, taken
// where the host said it.
#ifndef VARNEX_PLATFORM_FILE_FAULT_H_
#define VARNEX_PLATFORM_FILE_FAULT_H_

#include <cstddef>
#include <string>

namespace varnex {

enum class FileError {
  kNone,
  kNoSuchFile,          // "No such file or directory"
  kPermissionDenied,    // "Permission denied"
  kIsDirectory,         // "Is a directory"
  kNoSpace,             // "No space left on device"
  kFileTooLarge,        // "File too large"
  kReadOnlyFileSystem,  // "Read-only file system"
  kTooManyLinks,        // "Too many levels of symbolic links"
  kNotRegularFile,      // "not a regular file": a FIFO, a device, a socket
  kLargerThanLimit,     // "larger than 65536 bytes"
  kLinkNotTrusted,      // "link not trusted"
  kInputOutput,         // "Input/output error": the disk or the share failed
  kQuotaExceeded,       // "Disk quota exceeded"
  kNotPermitted,        // "Operation not permitted"
  kNotDirectory,        // "Not a directory": a file where a directory should be
  kNameTooLong,         // "File name too long"
  kTooManyOpenFiles,    // "Too many open files"
  kOtherHardLinks,      // "has other hard links": an output with two names
  kMoreThanOneFile,     // "more than one file of that name": in any case
  kDirectoryOfAnotherAccount,  // "directory of another account"
  kFileOfAnotherAccount,       // "file of another account"
  kDirectoryReplaced,          // "directory replaced during the run"
  kWritableByOthers,           // "writable by others": a log anyone could forge
  kExecFormat,                 // "Exec format error": a door that is no program
  // "argument not safe for cmd.exe": a batch door's argument that cmd.exe
  // would take for its own
  kNotSafeForCmd,
  kSystem,  // "system error N", N the host's own code
};

struct [[nodiscard]] FileFault {
  FileError error = FileError::kNone;
  int code = 0;  // the host's error number, shown for kSystem only

  bool ok() const { return error == FileError::kNone; }
};

// What an operation that did not fail returns.
inline constexpr FileFault kNoFault = {};

// The reason's words, without the two leading blanks or a line end.
std::string reason_text(const FileFault& fault);

// The largest file the program reads whole (a last-user file).
inline constexpr std::size_t kMaxWholeFileSize = 65536;

}  // namespace varnex

#endif  // VARNEX_PLATFORM_FILE_FAULT_H_
