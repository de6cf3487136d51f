/*
 * Turns a Status into text on the error stream and into the exit status of the process.
 * report_failure writes the message that report_message picks, then a reason line if
 * from_the_system says the host has one to give. exit_status maps the same failure to a number
 * separately and writes nothing, so a change to one switch does not carry over to the others.
 */
#include "status.h"

#include <string_view>

namespace varnex {
namespace {

constexpr std::string_view kUsageText =
    "Usage: Varnex <-nTask> <-sPort> <-pPRMFile> <-dDirectory> <-q> "
    "[ -i -o ]\n\n"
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
    "\n  *** YOU CANNOT SPECIFY BOTH -i and -o AT THE SAME TIME! ***"
    "\n\n";

void write_with_path(OutputStream& err, std::string_view before,
                     const std::string& path, std::string_view after) {
  // Joined first so that the path and the words around it reach the stream in one write.
  std::string line(before);
  line.append(path);
  line.append(after);
  err.write(line);
}

// The message of a failure, without the reason line.
void report_message(const Status& status, OutputStream& err) {
  switch (status.failure) {
    case Failure::kNone:
      // Success is silent, which lets run() pass its status on without testing it.
      return;
    case Failure::kUsage:
      err.write(kUsageText);
      return;
    case Failure::kCommandLineError:
      // The error line goes first and the usage follows, while kUsage shows the same text alone.
      err.write("Command Line Error!\n");
      err.write(kUsageText);
      return;
    case Failure::kBothDirections:
      err.write("Error: You cannot specify both -i and -o in the same run!\n");
      return;
    case Failure::kTaskNumberTooHigh:
      err.write("Error: Task/Node Number must be less than 255\n");
      return;
    case Failure::kNoDirection:
      err.write("You must specify either -i or -o.\n");
      err.write("For additional help, use Varnex /?\n");
      return;
    case Failure::kPathTooLong:
      write_with_path(err, "Error: Path too long: ", status.path, "\n");
      return;
    case Failure::kConfigNotOpened:
      write_with_path(err, "Error: Unable to open ", status.path, "\n");
      return;
    case Failure::kConfigNotValid:
      write_with_path(err, "Error: ", status.path,
                      " is not a valid Maximus configuration file\n");
      return;
    case Failure::kFileNotOpened:
      write_with_path(err, "Error opening ", status.path, "\n");
      return;
    case Failure::kExitInfoNotCreated:
      // The reason line comes from report_failure after this function returns, so the output reads
      // "ERROR: Unable to create", then "Aborting....", then the reason.
      write_with_path(err, "ERROR: Unable to create ", status.path, "!\n");
      err.write("Aborting....\n");
      return;
    case Failure::kExitInfoIncomplete:
      write_with_path(err, "Error: ", status.path,
                      " is not a complete exit-information record\n");
      return;
    case Failure::kLastUserIncomplete:
      write_with_path(err, "Error: ", status.path,
                      " is not a complete last-user record\n");
      return;
    case Failure::kDoorInfoNotCreated:
      write_with_path(err, "Error: Unable to create ", status.path, "!\n");
      return;
  }
}

// Whether the failure comes from the system, and so has a reason to show.
bool from_the_system(Failure failure) {
  // These are files that could not be opened or created, where Status::fault holds the cause. A
  // file that was read but is too short, such as kExitInfoIncomplete, is made without a fault and
  // falls to the default: a reason line would have nothing to tell.
  switch (failure) {
    case Failure::kConfigNotOpened:
    case Failure::kFileNotOpened:
    case Failure::kExitInfoNotCreated:
    case Failure::kDoorInfoNotCreated:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string_view usage_text() { return kUsageText; }

int exit_status(const Status& status) {
  // 255 is kept for the configuration and the door information file. The default gives 1 to the
  // other failures, so a value added to the enum ends nonzero without a case here.
  switch (status.failure) {
    case Failure::kNone:
      return 0;
    case Failure::kConfigNotOpened:
    case Failure::kConfigNotValid:
    case Failure::kDoorInfoNotCreated:
      return 255;
    default:
      return 1;
  }
}

void report_failure(const Status& status, OutputStream& err) {
  report_message(status, err);
  if (from_the_system(status.failure)) {
    // The two leading blanks set the reason off as a continuation of the message above it.
    err.write("  " + reason_text(status.fault) + "\n");
  }
}

}  // namespace varnex
