#include "command_line.h"

#include <algorithm>
#include <cstdio>

namespace varnex {
namespace {

// The argument after which every argument is the door's.
constexpr std::string_view kDoorCommandFollows = "--";

std::string task_text_of(std::int16_t task_number) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X",
                static_cast<unsigned>(static_cast<std::uint16_t>(task_number)));
  return text;
}

bool takes_value(char letter) {
  switch (letter) {
    case 'D':
    case 'd':
    case 'N':
    case 'n':
    case 'P':
    case 'p':
    case 'S':
    case 's':
    case 'F':
    case 'f':
    case 'C':
    case 'c':
    case 'L':
    case 'l':
    case 'T':
    case 't':
    case 'W':
    case 'w':
      return true;
    default:
      return false;
  }
}

// -f: one name or a comma-separated list, kept as given.
void add_drop_file_names(std::string_view list, RunOptions* options) {
  const auto names =
      static_cast<std::size_t>(std::count(list.begin(), list.end(), ',') + 1);
  options->drop_files.reserve(options->drop_files.size() + names);
  for (;;) {
    const std::size_t comma = list.find(',');
    options->drop_files.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) return;
    list.remove_prefix(comma + 1);
  }
}

// -c: a handle from 0 to 2,147,483,647, in decimal digits only.
Status apply_connection_handle(std::string_view text, RunOptions* options) {
  const std::optional<std::uint64_t> handle = decimal_digits(text);
  if (!handle || *handle > 2147483647) {
    return failed(Failure::kBadConnectionHandle, std::string(text));
  }
  options->connection_handle = static_cast<std::uint32_t>(*handle);
  return ok_status();
}

// -n: a task from 0 to 254. A number written any other way is refused
// rather than read as far as it goes: "-n3abc" must not reach task 3's
// caller, nor an empty value task 0's.
Status apply_task_number(std::string_view text, RunOptions* options) {
  const std::optional<std::uint64_t> task = decimal_digits(text);
  if (!task) return failed(Failure::kBadTaskNumber, std::string(text));
  if (*task > 254) return failed(Failure::kTaskNumberTooHigh);
  options->task_number = static_cast<std::int16_t>(*task);
  options->task_text = task_text_of(options->task_number);
  return ok_status();
}

// -s: a port from 0 to 255 as the door counts them, or -1 for MAX.PRM's.
Status apply_port(std::string_view text, RunOptions* options) {
  if (text == "-1") {
    options->port_override = -1;
    return ok_status();
  }
  const std::optional<std::uint64_t> port = decimal_digits(text);
  if (!port || *port > 255) {
    return failed(Failure::kBadPortNumber, std::string(text));
  }
  options->port_override = static_cast<std::int16_t>(*port);
  return ok_status();
}

// -t: the door's time limit, 0 to 32,767 minutes in decimal digits.
Status apply_time_limit(std::string_view text, RunOptions* options) {
  const std::optional<std::uint64_t> minutes = decimal_digits(text);
  if (!minutes || *minutes > 32767) {
    return failed(Failure::kBadTimeLimit, std::string(text));
  }
  options->time_limit_minutes = static_cast<std::uint16_t>(*minutes);
  return ok_status();
}

// -i, -o or -r: one of them, once or more.
Status apply_mode(ConvertDirection mode, RunOptions* options) {
  const ConvertDirection before = options->direction;
  if (before != ConvertDirection::kNone && before != mode) {
    const bool run = before == ConvertDirection::kRunDoor ||
                     mode == ConvertDirection::kRunDoor;
    return failed(run ? Failure::kMoreThanOneMode : Failure::kBothDirections);
  }
  options->direction = mode;
  return ok_status();
}

// An option given that goes with other modes only.
Status not_for_mode(const char* option, const RunOptions& options) {
  Status status = failed(Failure::kOptionNotForMode, option);
  status.names = {std::string(1, mode_letter(options.direction))};
  return status;
}

// Whether every option given goes with the mode: -k with -o and -r (for
// its -o), -t and -w with -r alone.
Status check_options_for_mode(const RunOptions& options) {
  const bool run = options.direction == ConvertDirection::kRunDoor;
  if (options.keep_drop_files &&
      options.direction == ConvertDirection::kToExitInfo) {
    return not_for_mode("k", options);
  }
  if (options.time_limit_minutes && !run) return not_for_mode("t", options);
  if (options.door_directory && !run) return not_for_mode("w", options);
  return ok_status();
}

// Whether `arg` may be the value of an option whose letter stood alone:
// anything but another option. "/" begins Linux paths as well as options,
// so only the options that take no value count there.
bool may_be_value(std::string_view arg) {
  if (arg.starts_with('-')) return false;
  if (arg.size() == 2 && arg[0] == '/') {
    switch (arg[1]) {
      case 'I':
      case 'i':
      case 'O':
      case 'o':
      case 'R':
      case 'r':
      case 'Q':
      case 'q':
      case 'K':
      case 'k':
      case '?':
      case 'H':
      case 'h':
        return false;
      default:
        break;
    }
  }
  return true;
}

// Applies one option, its letter and value.
Status apply_option(char letter, std::string_view value, RunOptions* options) {
  switch (letter) {
    case '?':
    case 'H':
    case 'h':
      return failed(Failure::kUsage);
    case 'D':
    case 'd':
      options->directory = std::string(value);
      return ok_status();
    case 'I':
    case 'i':
      return apply_mode(ConvertDirection::kToExitInfo, options);
    case 'N':
    case 'n':
      return apply_task_number(value, options);
    case 'O':
    case 'o':
      return apply_mode(ConvertDirection::kToLastUser, options);
    case 'R':
    case 'r':
      return apply_mode(ConvertDirection::kRunDoor, options);
    case 'T':
    case 't':
      return apply_time_limit(value, options);
    case 'W':
    case 'w':
      options->door_directory = std::string(value);
      return ok_status();
    case 'P':
    case 'p':
      options->config_path = std::string(value);
      return ok_status();
    case 'Q':
    case 'q':
      options->quiet = true;
      return ok_status();
    case 'K':
    case 'k':
      options->keep_drop_files = true;
      return ok_status();
    case 'S':
    case 's':
      return apply_port(value, options);
    case 'F':
    case 'f':
      add_drop_file_names(value, options);
      return ok_status();
    case 'C':
    case 'c':
      return apply_connection_handle(value, options);
    case 'L':
    case 'l':
      options->log_path = std::string(value);
      return ok_status();
    default:
      return failed(Failure::kCommandLineError);
  }
}

}  // namespace

char mode_letter(ConvertDirection mode) {
  switch (mode) {
    case ConvertDirection::kToLastUser:
      return 'o';
    case ConvertDirection::kRunDoor:
      return 'r';
    case ConvertDirection::kToExitInfo:
    case ConvertDirection::kNone:
      break;
  }
  return 'i';
}

std::optional<std::uint64_t> decimal_digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  constexpr std::uint64_t kCap = std::uint64_t{1} << 40;
  std::uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    // However many digits follow, the value stays past every limit.
    if (value < kCap) value = value * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return value;
}

bool next_command_line_item(std::span<const std::string_view> args,
                            std::size_t* at, CommandLineItem* item) {
  if (*at >= args.size()) return false;
  const std::string_view arg = args[(*at)++];
  if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) {
    *item = {false, '\0', arg};
    return true;
  }
  const char letter = arg.size() > 1 ? arg[1] : '\0';
  std::string_view value = arg.size() > 2 ? arg.substr(2) : "";
  if (arg.size() == 2 && takes_value(letter) && *at < args.size() &&
      may_be_value(args[*at])) {
    value = args[(*at)++];
  }
  *item = {true, letter, value};
  return true;
}

bool asks_for_quiet(std::span<const std::string_view> args) {
  std::size_t at = 1;
  CommandLineItem item;
  while (next_command_line_item(args, &at, &item)) {
    if (args[at - 1] == kDoorCommandFollows) return false;
    if (item.is_option && (item.letter == 'q' || item.letter == 'Q')) {
      return true;
    }
  }
  return false;
}

Status parse_command_line(std::span<const std::string_view> args,
                          RunOptions* options) {
  if (args.size() <= 1) return failed(Failure::kUsage);
  std::size_t at = 1;
  CommandLineItem item;
  while (next_command_line_item(args, &at, &item)) {
    if (args[at - 1] == kDoorCommandFollows) {
      options->door_command.assign(args.begin() + static_cast<long>(at),
                                   args.end());
      break;
    }
    if (!item.is_option) return failed(Failure::kUsage);
    Status status = apply_option(item.letter, item.value, options);
    if (!status.ok()) return status;
  }
  if (options->direction == ConvertDirection::kNone) {
    return failed(Failure::kNoDirection);
  }
  // A door command goes with -r, and -r needs one.
  if ((options->direction == ConvertDirection::kRunDoor) !=
      !options->door_command.empty()) {
    return failed(Failure::kCommandLineError);
  }
  Status status = check_options_for_mode(*options);
  if (!status.ok()) return status;
  // Only the backslash counts as a separator, as on DOS.
  if (!options->directory.empty() && options->directory.back() != '\\') {
    options->directory.push_back('\\');
  }
  if (options->config_path.size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, options->config_path);
  }
  if (options->directory.size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, options->directory);
  }
  if (options->log_path.size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, options->log_path);
  }
  if (options->door_directory &&
      options->door_directory->size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, *options->door_directory);
  }
  return ok_status();
}

}  // namespace varnex
