// The rules of the file layer that both hosts share: how a temporary file
// is named and how often a free name is looked for, how many symbolic links
// one name may go through, and how an operation records why it failed.
#ifndef VARNEX_PLATFORM_FILE_RULES_H_
#define VARNEX_PLATFORM_FILE_RULES_H_

#include <string>
#include <string_view>

#include "platform/file_fault.h"

namespace varnex {

// The most symbolic links followed from one name to the file it stands for;
// a longer chain is taken as a loop.
inline constexpr int kMaxLinkHops = 40;

// The most names tried for one temporary file before giving up: a name is
// taken only by a file another run of this process id left behind.
inline constexpr unsigned kTemporaryTries = 100;

// The temporary file's name: the destination's with a suffix that holds the
// process id (in hexadecimal) and the try, ".~1a2b-0", so parallel runs on
// one directory never meet.
std::string temporary_name(std::string_view destination, unsigned long process,
                           unsigned attempt);

// Why the last failed operation of a file system failed.
class FaultRecord {
 public:
  FileFault fault() const { return fault_; }
  // Records `fault`; false, to be returned by the failed operation.
  bool fail_with(const FileFault& fault) {
    fault_ = fault;
    return false;
  }

 private:
  FileFault fault_;
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_FILE_RULES_H_
