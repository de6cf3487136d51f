// The words and exit status of every way a run can fail, in one table: a
// Status becomes its message on standard error here and nowhere else.
#ifndef VARNEX_STEPS_MESSAGES_H_
#define VARNEX_STEPS_MESSAGES_H_

#include <span>
#include <string>
#include <string_view>

#include "base/status.h"
#include "platform/output_stream.h"
#include "steps/shown_text.h"

namespace varnex {

// A row names the fields it sets; those it leaves out are empty or false.
// `failure` and `exit_status` have no default: the compiler's warning of a
// missing field holds every row to naming them.
struct FailureMessage {
  Failure failure;
  std::string_view before = {};  // the words before the path, or all of them
  // The words after the path; each "%s" stands for the next of the
  // Status's names.
  std::string_view after = {};
  bool names_path = false;   // the message holds the Status's path
  bool with_usage = false;   // the usage text follows the words
  bool from_system = false;  // a reason line follows: "  " reason "\n"
  int exit_status;
  // The lines after the reason (or after the words when there is none):
  // the reason explains the line that names the file, so it comes first.
  std::string_view closing = {};
};

// Every failure's message, one row each.
std::span<const FailureMessage> failure_messages();

// The usage text, shown for -?, a bare word, or an unknown option
// (steps/usage_text.cc: its -f entry names the table of formats' rows).
std::string_view usage_text();

// The process exit status for a run that ended with `status`.
int exit_status(const Status& status);

// Writes the message of a failed `status` to `err`, its path shown as
// `shown` says; nothing for success.
void report_failure(const Status& status, OutputStream& err,
                    TextShown shown = TextShown::kEightBit);

// The message of a failed `status` as one line of the run's log, without
// its line end: the message's first line, then its reason after two
// blanks; the usage text and the advice lines are left out. Empty for
// success and for a failure told already (kWarned).
std::string failure_line(const Status& status);

}  // namespace varnex

#endif  // VARNEX_STEPS_MESSAGES_H_
