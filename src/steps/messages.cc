#include "steps/messages.h"

#include <string>

namespace varnex {
namespace {

constexpr std::string_view kUsageText =
    "Usage: Varnex <-nTask> <-sPort> <-pPRMFile> <-dDirectory> <-q> "
    "[ -i -o -e ]\n"
    "       Varnex -r [options] -- COMMAND [ARGUMENT...]\n\n"
    "  -n      Task/Node Number to use. Default is 00.\n"
    "  -s      Seial Communications Port.\n"
    "               Default: Uses port defined in MAX.PRM.\n"
    "  -p      Full path and name to Maximus PRM file.\n"
    "               Default is MAX.PRM in current Directory.\n"
    "  -d      Directory to write/read ExitInfo.BBS.\n"
    "               Default is the current directory.\n"
    "  -q      Quiet Mode - Do not display stats to screen.\n"
    "  -i      Convert LastUs##.BBS to ExitInfo.BBS.\n"
    "  -o      Convert ExitInfo.BBS to LastUs##.BBS.\n"
    "  -e      Examine: show the paths, the record and the drop directory\n"
    "               -i would use, and check them; write nothing.\n"
    "  -r      Run a whole door session: -i, COMMAND, then -o.\n"
    "  -f      Also write DOOR.SYS, DOOR32.SYS, CHAIN.TXT, CALLINFO.BBS,\n"
    "               SFDOORS.DAT, TRIBBS.SYS, DOORFILE.SR, PCBOARD.SYS (with\n"
    "               USERS.SYS) or DORINFOx.DEF (x: 1-9, A-Z).\n"
    "               Repeat it, or give a list: -fDOOR.SYS,DOOR32.SYS\n"
    "               A name is written in the case given.\n"
    "               -o reads back what VARNEX.SES names, whatever -f says.\n"
    "  -c      Connection handle for DOOR32.SYS. Default: none (console).\n"
    "  -k      Keep the drop files after -o (or -r). Default: -o removes "
    "them.\n"
    "  -l      Append the run's events to this log file. Default: none.\n"
    "  -t      Door time limit in minutes (-r). Default: time left + 5;\n"
    "               -t0: none.\n"
    "  -w      Directory the door starts in (-r). Default: the current one.\n"
    "\n  *** YOU CANNOT SPECIFY MORE THAN ONE OF -i, -o, -r AND -e! ***"
    "\n\n";

//   failure, before, after, names path, usage, from system, exit status,
//   closing
constexpr FailureMessage kMessages[] = {
    {Failure::kUsage, "", "", false, true, false, 1},
    {Failure::kCommandLineError, "Command Line Error!\n", "", false, true,
     false, 1},
    {Failure::kBothDirections,
     "Error: You cannot specify both -i and -o in the same run!\n", "", false,
     false, false, 1},
    {Failure::kTaskNumberTooHigh,
     "Error: Task/Node Number must be less than 255\n", "", false, false, false,
     1},
    {Failure::kBadTaskNumber, "Error: Bad task number ", "\n", true, false,
     false, 1},
    {Failure::kBadPortNumber, "Error: Bad port number ", "\n", true, false,
     false, 1},
    {Failure::kNoDirection,
     "You must specify one of -i, -o, -r or -e.\nFor additional help, use "
     "Varnex /?\n",
     "", false, false, false, 1},
    {Failure::kMoreThanOneMode,
     "Error: You cannot specify more than one of -i, -o, -r and -e in the "
     "same run!\n",
     "", false, false, false, 1},
    {Failure::kBadTimeLimit, "Error: Bad time limit ", "\n", true, false, false,
     1},
    {Failure::kPathTooLong, "Error: Path too long: ", "\n", true, false, false,
     1},
    {Failure::kConfigNotOpened, "Error: Unable to open ", "\n", true, false,
     true, 255},
    {Failure::kConfigNotValid, "Error: ",
     " is not a valid Maximus configuration file\n", true, false, false, 255},
    {Failure::kFileNotOpened, "Error opening ", "\n", true, false, true, 1},
    {Failure::kExitInfoNotCreated, "ERROR: Unable to create ", "!\n", true,
     false, true, 1, "Aborting....\n"},
    {Failure::kExitInfoIncomplete, "Error: ",
     " is not a complete exit-information record\n", true, false, false, 1},
    {Failure::kLastUserIncomplete,
     "Error: ", " is not a complete last-user record\n", true, false, false, 1},
    {Failure::kDropFileNotCreated, "Error: Unable to create ", "!\n", true,
     false, true, 255},
    {Failure::kUnknownDropFile, "Error: Unknown drop file ",
     "\nFor additional help, use Varnex /?\n", true, false, false, 1},
    {Failure::kBadConnectionHandle, "Error: Bad connection handle ", "\n", true,
     false, false, 1},
    {Failure::kDoorFileIncomplete, "Warning: ",
     " was not read back\n  not a complete door file\n", true, false, false, 1},
    {Failure::kDoorFileOutOfPlace, "Warning: ",
     " was not read back\n  lines out of place\n", true, false, false, 1},
    {Failure::kDoorFileGone, "Warning: ", " was not read back\n", true, false,
     true, 1},
    {Failure::kRewrittenByAnother,
     "Warning: ", " was not read back\n  written by another account\n", true,
     false, false, 1},
    {Failure::kRewrittenTwice,
     "Warning: ", " was not read back\n  more than one file of that name\n",
     true, false, false, 1},
    {Failure::kNotTheCaller, "Error: ", " belongs to %s, not to %s\n", true,
     false, false, 1},
    {Failure::kNotRemoved, "Error: Unable to remove ", "\n", true, false, true,
     1},
    {Failure::kWarned, "", "", false, false, false, 1},
    // The status of a failed write of the file whose old copy is left.
    {Failure::kOldFileNotRemoved, "Error: Unable to remove ", "\n", true, false,
     true, 1},
    {Failure::kOldDoorFileNotRemoved, "Error: Unable to remove ", "\n", true,
     false, true, 255},
    {Failure::kOptionNotForMode, "Error: -", " does not go with -%s\n", true,
     false, false, 1},
    {Failure::kSessionOfAnotherTask,
     "Error: ", " holds the door session of task %s\n", true, false, false, 1},
    {Failure::kSessionOfAnotherNode,
     "Error: ", " holds the door session of task %s\n", true, false, false, 1,
     "  give every node its own drop directory\n"},
    {Failure::kNotASession, "Error: ", " is not a door session\n", true, false,
     false, 1},
    {Failure::kAlreadyCarriedBack,
     "Error: ", " has already been carried back\n", true, false, false, 1},
    {Failure::kRecordChanged, "Error: ",
     " changed since the door session began\n", true, false, false, 1},
    // Warnings of a run that goes on: they never end one.
    {Failure::kSessionNeverCarriedBack,
     "Warning: ", " held a door session from %s that was never carried back\n",
     true, false, false, 0},
    {Failure::kSessionReplaced, "Warning: ", " is not a door session\n", true,
     false, false, 0},
    {Failure::kLogNotWritten, "Warning: Unable to write ", "\n", true, false,
     true, 0},
    {Failure::kSessionInProgress,
     "Error: ", " holds a door session in progress\n", true, false, false, 1},
    {Failure::kDoorNotStarted, "Error: Unable to run ", "\n", true, false, true,
     1},
    {Failure::kCarryingNotBegun, "Error: Unable to create ", "!\n", true, false,
     true, 1, "  nothing was carried back: run -o again once this is mended\n"},
    {Failure::kSessionNotEnded, "Error: Unable to create ", "!\n", true, false,
     true, 1, "  the record is written: the next -o ends the session\n"},
    {Failure::kSessionFinished, "Warning: ",
     " held a door session of %s from %s whose carrying back was cut short\n"
     "  its changes are in the record: the clean-up is finished now\n",
     true, false, false, 0},
    {Failure::kRecordNotAsCarried, "Error: ",
     " changed while the door session of %s from %s was carried back\n"
     "  the door's changes may already be in it\n",
     true, false, false, 1,
     "  check the record, then remove the session file VARNEX.SES\n"},
    {Failure::kSessionNotCarriedBack, "Error: ",
     " holds a door session of %s from %s whose carrying back was cut short\n",
     true, false, false, 1,
     "  run varnex -o with this node's options to carry it back\n"},
    {Failure::kSessionCarriedNotEnded, "Warning: ",
     " held a door session of %s from %s whose carrying back was cut short\n"
     "  its changes are in the record\n",
     true, false, false, 0},
    {Failure::kSessionCarriedUnknown, "Warning: ",
     " held a door session of %s from %s whose carrying back was cut short\n"
     "  the record has changed since: check that the door's changes are in "
     "it\n",
     true, false, false, 0},
};

// `after` with each "%s" replaced by the next of `names`, each shown as a
// status line shows a name.
void append_naming(std::string& text, std::string_view after,
                   const std::vector<std::string>& names, TextShown shown) {
  std::size_t next = 0;
  for (std::size_t at = 0; at < after.size(); ++at) {
    if (after.substr(at, 2) == "%s" && next < names.size()) {
      text.append(shown_name(names[next++], shown));
      ++at;
    } else {
      text.push_back(after[at]);
    }
  }
}

const FailureMessage* find_message(Failure failure) {
  for (const FailureMessage& message : kMessages) {
    if (message.failure == failure) return &message;
  }
  return nullptr;
}

}  // namespace

std::span<const FailureMessage> failure_messages() { return kMessages; }

std::string_view usage_text() { return kUsageText; }

int exit_status(const Status& status) {
  const FailureMessage* message = find_message(status.failure);
  return message == nullptr ? 0 : message->exit_status;
}

namespace {

// The message of `status` as report_failure writes it, the usage text
// left out unless `with_usage`.
std::string failure_text(const FailureMessage& message, const Status& status,
                         TextShown shown, bool with_usage) {
  std::string text(message.before);
  if (message.names_path) {
    text.append(shown_path(status.path, shown));
    append_naming(text, message.after, status.names, shown);
  }
  if (with_usage && message.with_usage) text.append(kUsageText);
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
  if (message == nullptr) return;
  err.write(failure_text(*message, status, shown, true));
}

std::string failure_line(const Status& status) {
  const FailureMessage* message = find_message(status.failure);
  if (message == nullptr) return {};
  const std::string text =
      failure_text(*message, status, TextShown::kEightBit, false);
  // The first line, then each reason (a line that begins with two blanks)
  // after it; the advice to the operator on the screen is left out.
  std::string line;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    const std::string_view part(text.data() + at, end - at);
    if (at == 0 || part.starts_with("  ")) line.append(part);
    at = end + 1;
  }
  return line;
}

}  // namespace varnex
