// How a run fails: one value that names what went wrong and which file,
// from every layer; steps/messages.h turns it into the exact message and
// exit status in one place, so that every path through the program reports
// alike.
#ifndef VARNEX_BASE_STATUS_H_
#define VARNEX_BASE_STATUS_H_

#include <string>
#include <utility>
#include <vector>

#include "platform/file_fault.h"

namespace varnex {

enum class Failure {
  kNone,
  kUsage,                // the usage text
  kCommandLineError,     // an unknown option letter, then the usage
  kBothDirections,       // -i and -o in one run
  kTaskNumberTooHigh,    // -n above 254
  kBadTaskNumber,        // -n not a number of digits alone
  kBadPortNumber,        // -s neither -1 nor a number from 0 to 255
  kNoDirection,          // no mode: none of -i, -o, -r and -e
  kMoreThanOneMode,      // -e or -r with another mode
  kBadTimeLimit,         // -t not a number of minutes from 0 to 32,767
  kPathTooLong,          // a path of more than 255 characters
  kConfigNotOpened,      // MAX.PRM cannot be opened
  kConfigNotValid,       // MAX.PRM too short or with a bad offset
  kFileNotOpened,        // a record file cannot be read or rewritten
  kExitInfoNotCreated,   // EXITINFO.BBS cannot be written
  kExitInfoIncomplete,   // EXITINFO.BBS shorter than one record
  kLastUserIncomplete,   // -o: a last-user file shorter than one record
  kDropFileNotCreated,   // DORINFO1.DEF or a drop file of -f cannot be written
  kUnknownDropFile,      // -f names no drop file the program writes
  kBadConnectionHandle,  // -c is no number from 0 to 2,147,483,647
  // -o, warnings: the file's changes are left out and the file is kept;
  // the run goes on and ends with kWarned.
  kDoorFileIncomplete,  // a drop file read back is cut short or malformed
  kDoorFileOutOfPlace,  // a line or field -i wrote reads otherwise
  kDoorFileGone,        // the door removed a file that is read back
  kRewrittenByAnother,  // a door wrote a drop file anew as another account
  kRewrittenTwice,      // a door wrote a drop file anew in two cases
  kNotTheCaller,        // -o: EXITINFO.BBS names another caller
  kNotRemoved,          // -o: a drop file could not be removed
  kWarned,              // -o: what went wrong was told as it happened
  // A new file is in place, but the old one it was swapped with (the
  // previous caller's) could not be removed: EXITINFO.BBS or the record.
  kOldFileNotRemoved,
  // The same for DORINFO1.DEF or a drop file of -f.
  kOldDoorFileNotRemoved,
  kOptionNotForMode,  // an option that goes with other modes only
  // The drop directory's door session (VARNEX.SES) stops the run.
  kSessionOfAnotherTask,  // -o: the session of another task
  kSessionOfAnotherNode,  // -i: the same, with the advice that ends it
  kNotASession,           // -o: the session file is not one
  kAlreadyCarriedBack,    // -o: the session was carried back already
  kRecordChanged,         // -o: another record or caller than the session's
  // -i, warnings: the session file is replaced and the run goes on.
  kSessionNeverCarriedBack,  // the task's own earlier session
  kSessionReplaced,          // a file that is not a session
  kLogNotWritten,            // -l: the log cannot be written (a warning)
  kSessionInProgress,        // the session is held by a door that runs (-r)
  kDoorNotStarted,           // -r: the door cannot be started
  // -o's carrying back of a session that was cut short, and what the next
  // run makes of it.
  kCarryingNotBegun,        // -o: the session cannot be marked: nothing done
  kSessionNotEnded,         // -o: the record is written, the session stays
  kSessionFinished,         // -o: the changes were in; the clean-up is done
  kRecordNotAsCarried,      // -o: the record matches neither state
  kSessionNotCarriedBack,   // -i: the changes are still to be carried
  kSessionCarriedNotEnded,  // -i, a warning: the changes are in the record
  kSessionCarriedUnknown,   // -i, a warning: the record changed since
};

struct Status {
  Failure failure = Failure::kNone;
  std::string path;  // the file or text the message names, if any
  // Further texts the message names after the path, in order.
  std::vector<std::string> names;
  // Why the host refused, for the failures that come from the system; the
  // message is followed by a line with its reason.
  FileFault fault;

  bool ok() const { return failure == Failure::kNone; }
};

inline Status ok_status() { return Status{}; }
inline Status failed(Failure failure, std::string path = {},
                     FileFault fault = {}) {
  return Status{failure, std::move(path), {}, fault};
}

}  // namespace varnex

#endif  // VARNEX_BASE_STATUS_H_
