#include "options/command_line.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/byte_image.h"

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

// -f: one name or a comma-separated list, kept as given.
Status add_drop_file_names(std::string_view list, RunOptions* options) {
  const auto names =
      static_cast<std::size_t>(std::count(list.begin(), list.end(), ',') + 1);
  options->drop_files.reserve(options->drop_files.size() + names);
  for (;;) {
    const std::size_t comma = list.find(',');
    options->drop_files.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) return ok_status();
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

Status set_door_directory(std::string_view value, RunOptions* options) {
  options->door_directory = std::string(value);
  return ok_status();
}

Status show_usage(std::string_view, RunOptions*) {
  return failed(Failure::kUsage);
}

Status set_directory(std::string_view value, RunOptions* options) {
  options->directory = std::string(value);
  return ok_status();
}

Status set_config_path(std::string_view value, RunOptions* options) {
  options->config_path = std::string(value);
  return ok_status();
}

Status set_quiet(std::string_view, RunOptions* options) {
  options->quiet = true;
  return ok_status();
}

Status set_log_path(std::string_view value, RunOptions* options) {
  options->log_path = std::string(value);
  return ok_status();
}

Status keep_drop_files(std::string_view, RunOptions* options) {
  options->keep_drop_files = true;
  return ok_status();
}

// Sets the run's mode to `mode`; another mode given before fails: -i with
// -o as it always has, any other pair with the wider message.
Status choose_mode(Mode mode, RunOptions* options) {
  const Mode before = options->mode;
  if (before != Mode::kNone && before != mode) {
    const bool i_and_o =
        (before == Mode::kWriteDropFiles || before == Mode::kCarryBack) &&
        (mode == Mode::kWriteDropFiles || mode == Mode::kCarryBack);
    return failed(i_and_o ? Failure::kBothDirections
                          : Failure::kMoreThanOneMode);
  }
  options->mode = mode;
  return ok_status();
}

Status to_exit_info(std::string_view, RunOptions* options) {
  return choose_mode(Mode::kWriteDropFiles, options);
}

Status to_last_user(std::string_view, RunOptions* options) {
  return choose_mode(Mode::kCarryBack, options);
}

Status run_door(std::string_view, RunOptions* options) {
  return choose_mode(Mode::kRunDoor, options);
}

Status examine(std::string_view, RunOptions* options) {
  return choose_mode(Mode::kExamine, options);
}

// The modes an option goes with, one bit each.
enum ModeBits : unsigned {
  kWithI = 1u << 0,
  kWithO = 1u << 1,
  kWithR = 1u << 2,
  kWithE = 1u << 3,
  kWithAny = kWithI | kWithO | kWithR | kWithE,
};

unsigned mode_bit(Mode mode) {
  switch (mode) {
    case Mode::kWriteDropFiles:
      return kWithI;
    case Mode::kCarryBack:
      return kWithO;
    case Mode::kRunDoor:
      return kWithR;
    case Mode::kExamine:
      return kWithE;
    case Mode::kNone:
      break;
  }
  return kWithAny;
}

// One option: its letter in upper case, whether it takes a value, what it
// does with it, and the modes it goes with.
struct Option {
  char letter;
  bool takes_value;
  Status (*apply)(std::string_view value, RunOptions* options);
  unsigned modes = kWithAny;
};

constexpr Option kOptions[] = {
    {'?', false, show_usage},
    {'H', false, show_usage},
    {'D', true, set_directory},
    {'I', false, to_exit_info},
    {'N', true, apply_task_number},
    {'O', false, to_last_user},
    {'R', false, run_door},
    {'E', false, examine},
    {'P', true, set_config_path},
    {'Q', false, set_quiet},
    // -k keeps what -o removes: for -o, and for the -o of -r.
    {'K', false, keep_drop_files, kWithO | kWithR},
    {'S', true, apply_port},
    {'F', true, add_drop_file_names},
    {'C', true, apply_connection_handle},
    // -e writes nothing, so it keeps no log.
    {'L', true, set_log_path, kWithI | kWithO | kWithR},
    // The door's time limit and directory: -r alone runs a door.
    {'T', true, apply_time_limit, kWithR},
    {'W', true, set_door_directory, kWithR},
};

// The option of `letter`, in either case, or nullptr.
const Option* find_option(char letter) {
  const char upper = letter >= 'a' && letter <= 'z'
                         ? static_cast<char>(letter - 'a' + 'A')
                         : letter;
  for (const Option& option : kOptions) {
    if (option.letter == upper) return &option;
  }
  return nullptr;
}

bool takes_value(char letter) {
  const Option* option = find_option(letter);
  return option != nullptr && option->takes_value;
}

// Whether `arg` may be the value of an option whose letter stood alone:
// anything but another option. "/" begins Linux paths as well as options,
// so only the options that take no value count there.
bool may_be_value(std::string_view arg) {
  if (arg.starts_with('-')) return false;
  if (arg.size() == 2 && arg[0] == '/') {
    const Option* option = find_option(arg[1]);
    return option == nullptr || option->takes_value;
  }
  return true;
}

}  // namespace

char mode_letter(Mode mode) {
  switch (mode) {
    case Mode::kCarryBack:
      return 'o';
    case Mode::kRunDoor:
      return 'r';
    case Mode::kExamine:
      return 'e';
    case Mode::kWriteDropFiles:
    case Mode::kNone:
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
    if (item.is_option && find_option(item.letter) == find_option('Q')) {
      return true;
    }
  }
  return false;
}

bool asks_for_version(std::span<const std::string_view> args) {
  return std::any_of(args.begin() + (args.empty() ? 0 : 1), args.end(),
                     [](std::string_view arg) {
                       return same_ignoring_case(arg, "--version");
                     });
}

Status parse_command_line(std::span<const std::string_view> args,
                          RunOptions* options) {
  if (args.size() <= 1) return failed(Failure::kUsage);
  std::size_t at = 1;
  CommandLineItem item;
  // The options given that go with some modes only.
  std::vector<const Option*> limited;
  while (next_command_line_item(args, &at, &item)) {
    if (args[at - 1] == kDoorCommandFollows) {
      options->door_command.assign(args.begin() + static_cast<long>(at),
                                   args.end());
      break;
    }
    if (!item.is_option) return failed(Failure::kUsage);
    const Option* option = find_option(item.letter);
    if (option == nullptr) return failed(Failure::kCommandLineError);
    Status status = option->apply(item.value, options);
    if (!status.ok()) return status;
    if (option->modes != kWithAny) limited.push_back(option);
  }
  if (options->mode == Mode::kNone) {
    return failed(Failure::kNoDirection);
  }
  // A door command goes with -r, and -r needs one.
  if ((options->mode == Mode::kRunDoor) != !options->door_command.empty()) {
    return failed(Failure::kCommandLineError);
  }
  const unsigned mode = mode_bit(options->mode);
  for (const Option* option : limited) {
    if ((option->modes & mode) != 0) continue;
    // Named in lower case, as the usage text names it.
    const char letter = static_cast<char>(option->letter - 'A' + 'a');
    Status status = failed(Failure::kOptionNotForMode, std::string(1, letter));
    status.names = {std::string(1, mode_letter(options->mode))};
    return status;
  }
  // Only the backslash counts as a separator, as on DOS.
  if (!options->directory.empty() && options->directory.back() != '\\') {
    options->directory.push_back('\\');
  }
  for (const std::string* path :
       {&options->config_path, &options->directory, &options->log_path}) {
    if (path->size() > kMaxPathLength) {
      return failed(Failure::kPathTooLong, *path);
    }
  }
  if (options->door_directory &&
      options->door_directory->size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, *options->door_directory);
  }
  return ok_status();
}

}  // namespace varnex
