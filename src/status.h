// How a run fails: one value that names what went wrong and which file,
// turned into the exact message and exit status in one place
// (report_failure), so that every path through the program reports alike.
#ifndef VARNEX_STATUS_H_
#define VARNEX_STATUS_H_

#include <string>
#include <string_view>

#include "platform/file_fault.h"
#include "platform/output_stream.h"

namespace varnex {

enum class Failure {
  kNone,
  kUsage,               // the usage text                               1
  kCommandLineError,    // an unknown option letter, then the usage     1
  kBothDirections,      // -i and -o in one run                         1
  kTaskNumberTooHigh,   // -n above 254                                 1
  kNoDirection,         // neither -i nor -o                            1
  kPathTooLong,         // a path of more than 255 characters           1
  kConfigNotOpened,     // MAX.PRM cannot be opened                   255
  kConfigNotValid,      // MAX.PRM too short or with a bad offset     255
  kFileNotOpened,       // a record file cannot be read or rewritten    1
  kExitInfoNotCreated,  // EXITINFO.BBS cannot be written               1
  kExitInfoIncomplete,  // EXITINFO.BBS shorter than one record         1
  kLastUserIncomplete,  // -o: a last-user file shorter than one record 1
  kDoorInfoNotCreated,  // DORINFO1.DEF cannot be written             255
};

struct Status {
  Failure failure = Failure::kNone;
  std::string path;  // the file or text the message names, if any
  // Why the host refused, for the failures that come from the system; the
  // message is followed by a line with its reason.
  FileFault fault;

  bool ok() const { return failure == Failure::kNone; }
};

inline Status ok_status() { return Status{}; }
inline Status failed(Failure failure, std::string path = {},
                     FileFault fault = {}) {
  return Status{failure, std::move(path), fault};
}

// The process exit status for a run that ended with `status`.
int exit_status(const Status& status);

// The usage text, shown for -?, a bare word, or an unknown option.
std::string_view usage_text();

// Writes the message of a failed `status` to `err`.
void report_failure(const Status& status, OutputStream& err);

}  // namespace varnex

#endif  // VARNEX_STATUS_H_
