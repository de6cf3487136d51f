#include "platform/file_fault.h"

#include <gtest/gtest.h>

namespace varnex {
namespace {

// The words of every reason, as the manual page lists them: a sysop reads
// them under a message and looks them up there.
TEST(ReasonText, EveryReasonHasItsOwnWords) {
  static const struct {
    FileFault fault;
    const char* words;
  } cases[] = {
      {{FileError::kNoSuchFile, 2}, "No such file or directory"},
      {{FileError::kPermissionDenied, 13}, "Permission denied"},
      {{FileError::kIsDirectory, 21}, "Is a directory"},
      {{FileError::kNoSpace, 28}, "No space left on device"},
      {{FileError::kFileTooLarge, 27}, "File too large"},
      {{FileError::kReadOnlyFileSystem, 30}, "Read-only file system"},
      {{FileError::kTooManyLinks, 40}, "Too many levels of symbolic links"},
      {{FileError::kNotRegularFile, 0}, "not a regular file"},
      {{FileError::kLargerThanLimit, 0}, "larger than 65536 bytes"},
      {{FileError::kLinkNotTrusted, 0}, "link not trusted"},
      {{FileError::kInputOutput, 5}, "Input/output error"},
      {{FileError::kQuotaExceeded, 122}, "Disk quota exceeded"},
      {{FileError::kNotPermitted, 1}, "Operation not permitted"},
      {{FileError::kNotDirectory, 20}, "Not a directory"},
      {{FileError::kNameTooLong, 36}, "File name too long"},
      {{FileError::kTooManyOpenFiles, 24}, "Too many open files"},
      // Only a failure with no words of its own shows the host's number.
      {{FileError::kSystem, 71}, "system error 71"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.words);
    EXPECT_EQ(reason_text(c.fault), c.words);
  }
}

}  // namespace
}  // namespace varnex
