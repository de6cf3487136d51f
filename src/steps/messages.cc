/*
 * Finds a Status's failure in one constant table and takes from that row the operator's message,
 * the log line and the exit status. failure_text puts the message together for both uses.
 * report_failure writes it whole, while failure_line folds it into one line by its line breaks and
 * two-blank indents, so the layout of the table's strings also shapes the log. A failure without a
 * row is treated like success: no text and exit status 0.
 */
#include "steps/messages.h"

#include <string>

namespace varnex {
namespace {

// Rows are found by `failure`, so their order does not matter, but the fields within a row must
// keep the order of their declaration, as designated initializers require. `after` is shown only
// in a row that sets names_path, and its count of "%s" has to match the names the Status carries:
// " belongs to %s, not to %s" needs two. The strings bring their own line ends. kWarned has a row
// without words, which gives a run exit status 1 with nothing more to say.
constexpr FailureMessage kMessages[] = {
    {.failure = Failure::kUsage, .with_usage = true, .exit_status = 1},
    {.failure = Failure::kCommandLineError,
     .before = "Command Line Error!\n",
     .with_usage = true,
     .exit_status = 1},
    {.failure = Failure::kBothDirections,
     .before = "Error: You cannot specify both -i and -o in the same run!\n",
     .exit_status = 1},
    {.failure = Failure::kTaskNumberTooHigh,
     .before = "Error: Task/Node Number must be less than 255\n",
     .exit_status = 1},
    {.failure = Failure::kBadTaskNumber,
     .before = "Error: Bad task number ",
     .after = "\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kBadPortNumber,
     .before = "Error: Bad port number ",
     .after = "\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kNoDirection,
     .before =
         "You must specify one of -i, -o, -r or -e.\nFor additional help, use "
         "Varnex /?\n",
     .exit_status = 1},
    {.failure = Failure::kMoreThanOneMode,
     .before =
         "Error: You cannot specify more than one of -i, -o, -r and -e in the "
         "same run!\n",
     .exit_status = 1},
    {.failure = Failure::kBadTimeLimit,
     .before = "Error: Bad time limit ",
     .after = "\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kPathTooLong,
     .before = "Error: Path too long: ",
     .after = "\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kConfigNotOpened,
     .before = "Error: Unable to open ",
     .after = "\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 255},
    {.failure = Failure::kConfigNotValid,
     .before = "Error: ",
     .after = " is not a valid Maximus configuration file\n",
     .names_path = true,
     .exit_status = 255},
    {.failure = Failure::kFileNotOpened,
     .before = "Error opening ",
     .after = "\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1},
    {.failure = Failure::kExitInfoNotCreated,
     .before = "ERROR: Unable to create ",
     .after = "!\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1,
     .closing = "Aborting....\n"},
    {.failure = Failure::kExitInfoIncomplete,
     .before = "Error: ",
     .after = " is not a complete exit-information record\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kLastUserIncomplete,
     .before = "Error: ",
     .after = " is not a complete last-user record\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kDropFileNotCreated,
     .before = "Error: Unable to create ",
     .after = "!\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 255},
    {.failure = Failure::kUnknownDropFile,
     .before = "Error: Unknown drop file ",
     .after = "\nFor additional help, use Varnex /?\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kBadConnectionHandle,
     .before = "Error: Bad connection handle ",
     .after = "\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kDoorFileIncomplete,
     .before = "Warning: ",
     .after = " was not read back\n  not a complete door file\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kDoorFileOutOfPlace,
     .before = "Warning: ",
     .after = " was not read back\n  lines out of place\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kDoorFileGone,
     .before = "Warning: ",
     .after = " was not read back\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1},
    {.failure = Failure::kRewrittenByAnother,
     .before = "Warning: ",
     .after = " was not read back\n  written by another account\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kRewrittenTwice,
     .before = "Warning: ",
     .after = " was not read back\n  more than one file of that name\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kNotTheCaller,
     .before = "Error: ",
     .after = " belongs to %s, not to %s\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kNotRemoved,
     .before = "Error: Unable to remove ",
     .after = "\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1},
    {.failure = Failure::kWarned, .exit_status = 1},
    // The status of a failed write of the file whose old copy is left.
    {.failure = Failure::kOldFileNotRemoved,
     .before = "Error: Unable to remove ",
     .after = "\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1},
    {.failure = Failure::kOldDoorFileNotRemoved,
     .before = "Error: Unable to remove ",
     .after = "\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 255},
    {.failure = Failure::kOptionNotForMode,
     .before = "Error: -",
     .after = " does not go with -%s\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kSessionOfAnotherTask,
     .before = "Error: ",
     .after = " holds the door session of task %s\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kSessionOfAnotherNode,
     .before = "Error: ",
     .after = " holds the door session of task %s\n",
     .names_path = true,
     .exit_status = 1,
     .closing = "  give every node its own drop directory\n"},
    {.failure = Failure::kNotASession,
     .before = "Error: ",
     .after = " is not a door session\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kAlreadyCarriedBack,
     .before = "Error: ",
     .after = " has already been carried back\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kRecordChanged,
     .before = "Error: ",
     .after = " changed since the door session began\n",
     .names_path = true,
     .exit_status = 1},
    // Warnings of a run that goes on: they never end one.
    {.failure = Failure::kSessionNeverCarriedBack,
     .before = "Warning: ",
     .after = " held a door session from %s that was never carried back\n",
     .names_path = true,
     .exit_status = 0},
    {.failure = Failure::kSessionReplaced,
     .before = "Warning: ",
     .after = " is not a door session\n",
     .names_path = true,
     .exit_status = 0},
    {.failure = Failure::kLogNotWritten,
     .before = "Warning: Unable to write ",
     .after = "\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 0},
    {.failure = Failure::kSessionInProgress,
     .before = "Error: ",
     .after = " holds a door session in progress\n",
     .names_path = true,
     .exit_status = 1},
    {.failure = Failure::kDoorNotStarted,
     .before = "Error: Unable to run ",
     .after = "\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1},
    {.failure = Failure::kCarryingNotBegun,
     .before = "Error: Unable to create ",
     .after = "!\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1,
     .closing =
         "  nothing was carried back: run -o again once this is mended\n"},
    {.failure = Failure::kSessionNotEnded,
     .before = "Error: Unable to create ",
     .after = "!\n",
     .names_path = true,
     .from_system = true,
     .exit_status = 1,
     .closing = "  the record is written: the next -o ends the session\n"},
    {.failure = Failure::kSessionFinished,
     .before = "Warning: ",
     .after = " held a door session of %s from %s whose carrying back was cut "
              "short\n"
              "  its changes are in the record: the clean-up is finished now\n",
     .names_path = true,
     .exit_status = 0},
    {.failure = Failure::kRecordNotAsCarried,
     .before = "Error: ",
     .after = " changed while the door session of %s from %s was carried back\n"
              "  the door's changes may already be in it\n",
     .names_path = true,
     .exit_status = 1,
     .closing =
         "  check the record, then remove the session file VARNEX.SES\n"},
    {.failure = Failure::kSessionNotCarriedBack,
     .before = "Error: ",
     .after = " holds a door session of %s from %s whose carrying back was cut "
              "short\n",
     .names_path = true,
     .exit_status = 1,
     .closing = "  run varnex -o with this node's options to carry it back\n"},
    {.failure = Failure::kSessionCarriedNotEnded,
     .before = "Warning: ",
     .after = " held a door session of %s from %s whose carrying back was cut "
              "short\n"
              "  its changes are in the record\n",
     .names_path = true,
     .exit_status = 0},
    {.failure = Failure::kSessionCarriedUnknown,
     .before = "Warning: ",
     .after =
         " held a door session of %s from %s whose carrying back was cut "
         "short\n"
         "  the record has changed since: check that the door's changes are in "
         "it\n",
     .names_path = true,
     .exit_status = 0},
};

// `after` with each "%s" replaced by the next of `names`, each shown as a
// status line shows a name.
void append_naming(std::string& text, std::string_view after,
                   const std::vector<std::string>& names, TextShown shown) {
  // Index of the name the next "%s" takes. For " belongs to %s, not to %s\n" the first mark takes
  // names[0] and the second names[1].
  std::size_t next = 0;
  for (std::size_t at = 0; at < after.size(); ++at) {
    // With the names used up, a further "%s" is copied as it stands rather than reading past the
    // vector; names left over are ignored. At the last character substr gives one character, which
    // cannot match.
    if (after.substr(at, 2) == "%s" && next < names.size()) {
      text.append(shown_name(names[next++], shown));
      // Steps over the 's'; the loop's own increment steps over the '%'. Only `after` is scanned,
      // so a "%s" inside a name is not taken for a mark.
      ++at;
    } else {
      text.push_back(after[at]);
    }
  }
}

// A plain search from the top: if two rows had the same failure, the first would win. The pointer
// is into the constant table and stays valid for the whole run.
const FailureMessage* find_message(Failure failure) {
  for (const FailureMessage& message : kMessages) {
    if (message.failure == failure) return &message;
  }
  // A new Failure needs a row in kMessages: without one, exit_status gives 0 and report_failure
  // writes nothing.
  return nullptr;
}

}  // namespace

// The span covers the table itself, not a copy, and takes its length from the array, so an added
// row is included without a change here.
std::span<const FailureMessage> failure_messages() { return kMessages; }

// The status depends on the failure alone, not on its path or fault: a MAX.PRM that cannot be
// opened (kConfigNotOpened) gives 255, another input file (kFileNotOpened) gives 1. A result of 0
// does not prove success, since the rows for warnings of a run that goes on hold 0 as well.
int exit_status(const Status& status) {
  const FailureMessage* message = find_message(status.failure);
  return message == nullptr ? 0 : message->exit_status;
}

namespace {

// The message of `status` as report_failure writes it, the usage text
// left out unless `with_usage`.
std::string failure_text(const FailureMessage& message, const Status& status,
                         TextShown shown, bool with_usage) {
  // The parts go in a fixed order: `before`, path, `after`, usage text, reason, `closing`. For
  // kExitInfoNotCreated that is "ERROR: Unable to create ", the path, "!", the reason on a line of
  // its own, then "Aborting....".
  std::string text(message.before);
  // status.path is whatever text the message is about, not just a file's path: after "Error: Bad
  // task number " it stands where the number belongs. Without names_path neither it, `after` nor
  // the names are shown.
  if (message.names_path) {
    text.append(shown_path(status.path, shown));
    append_naming(text, message.after, status.names, shown);
  }
  // Both the row and the caller must ask for the usage text: report_failure passes true,
  // failure_line false.
  if (with_usage && message.with_usage) text.append(usage_text());
  // The reason is made from the Status's fault, so a failure whose row sets from_system should be
  // built with one. The two blanks in front are what failure_line knows a reason by; keep them the
  // same in both places.
  if (message.from_system) {
    text.append("  ");
    text.append(reason_text(status.fault));
    text.push_back('\n');
  }
  text.append(message.closing);
  return text;
}

}  // namespace

void report_failure(const Status& status, OutputStream& err, TextShown shown) {
  const FailureMessage* message = find_message(status.failure);
  // Success ends here. kWarned does not: it has a row, but one without words, so the text written
  // for it is empty.
  if (message == nullptr) return;
  err.write(failure_text(*message, status, shown, true));
}

std::string failure_line(const Status& status) {
  const FailureMessage* message = find_message(status.failure);
  if (message == nullptr) return {};
  // Without the usage text kCommandLineError leaves just "Command Line Error!", and kUsage, which
  // has no words of its own, leaves an empty line.
  const std::string text =
      failure_text(*message, status, TextShown::kEightBit, false);
  // The first line, then each reason (a line that begins with two blanks)
  // after it; the advice to the operator on the screen is left out.
  std::string line;
  // Takes one line of the text at a time. A final line end puts `at` at text.size() and ends the
  // loop, so no empty part follows it; an empty text never enters it.
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    // A last line without a line end runs to the end of the text; `at` then becomes size + 1,
    // which also ends the loop.
    if (end == std::string::npos) end = text.size();
    // A view into `text`, which is not changed while the loop runs, so nothing is copied until the
    // part is kept.
    const std::string_view part(text.data() + at, end - at);
    // The indent alone decides what is kept after the first line, and its two blanks become the
    // gap between the parts. kDoorFileOutOfPlace gives "Warning: ", the path, then " was not read
    // back  lines out of place"; for kExitInfoNotCreated the reason is kept but "Aborting....",
    // which is not indented, is dropped. Changing an indent in the table therefore changes the
    // log.
    if (at == 0 || part.starts_with("  ")) line.append(part);
    at = end + 1;
  }
  return line;
}

}  // namespace varnex
