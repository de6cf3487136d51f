// The command line: options, their values and the order they are checked in.
//
// An option is an argument beginning "-" or "/" whose second character,
// in either case, picks it; its value is the rest of the same argument.
// An option that takes a value (one table in command_line.cc says which)
// given as its letter alone takes the next argument instead, unless that
// one is an option itself.
#ifndef VARNEX_OPTIONS_COMMAND_LINE_H_
#define VARNEX_OPTIONS_COMMAND_LINE_H_

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"

namespace varnex {

// The run's mode: -i, -o, -r (a whole door session: -i, the door, -o) or
// -e (examine: every read of -i, no write).
enum class Mode {
  kNone,
  kWriteDropFiles,  // -i
  kCarryBack,       // -o
  kRunDoor,         // -r
  kExamine          // -e
};

// The longest path, directory or configuration path the program takes.
inline constexpr std::size_t kMaxPathLength = 255;

struct RunOptions {
  std::int16_t task_number = 0;     // 0 to 254
  std::string task_text = "00";     // task number as "%02X"
  std::int16_t port_override = -1;  // 0 to 255; -1: the port of MAX.PRM
  std::string config_path = "MAX.PRM";
  std::string directory;  // empty, or ending in "\"
  bool quiet = false;
  // -k: -o leaves the drop files where they are instead of removing them.
  bool keep_drop_files = false;
  Mode mode = Mode::kNone;
  // The names -f gave, one a name, as spelled: the run resolves them
  // against the drop-file formats. They point into the command line, which
  // outlives the run.
  std::vector<std::string_view> drop_files;
  // -c: the handle DOOR32.SYS passes to the door; none for the console.
  std::optional<std::uint32_t> connection_handle;
  // -l: the log the run appends its events to; empty for none.
  std::string log_path;
  // -r: the door's command and its arguments, everything after "--" as
  // given. They point into the command line, which outlives the run.
  std::vector<std::string_view> door_command;
  // -t: the door's time limit in minutes, 0 for none; by default the
  // caller's minutes left and 5 more.
  std::optional<std::uint16_t> time_limit_minutes;
  // -w: the directory the door starts in; by default the current one.
  std::optional<std::string> door_directory;
};

// The letter of `mode` on the command line ("i" when none is chosen).
char mode_letter(Mode mode);

// A number of decimal digits and nothing else (no sign, no blank), as -n,
// -s and -c take it; none for any other text. A value too large for any of
// them comes back as some value above 2^40.
std::optional<std::uint64_t> decimal_digits(std::string_view text);

// One argument of the command line after the program name, or an option
// with the value it took from the argument after it.
struct CommandLineItem {
  bool is_option;          // begins with "-" or "/"
  char letter;             // the option's letter, '\0' when there is none
  std::string_view value;  // the option's value; for a bare word, the word
};

// The argument of `args` at `*at` (1 for the first after the program name)
// as an option or a bare word, with no option checked; `*at` moves past what
// it took. False once every argument has been taken. Nothing is copied: the
// item's value points into `args`.
bool next_command_line_item(std::span<const std::string_view> args,
                            std::size_t* at, CommandLineItem* item);

// Whether any option of `args` before "--" is -q (or /q, either case),
// whatever else the command line holds: the banner is left out before
// anything is checked.
bool asks_for_quiet(std::span<const std::string_view> args);

// Whether any argument of `args` after the program name is "--version" in
// any case: the run then says its version and nothing else.
bool asks_for_version(std::span<const std::string_view> args);

// Reads `args` (the program name first) into `options`, checking each
// argument in order up to "--", after which every argument is the door's;
// then that one mode was chosen, with a door command for -r and none
// otherwise, and that every option goes with it; finally appends "\" to a
// directory that lacks it and checks the lengths of the paths.
Status parse_command_line(std::span<const std::string_view> args,
                          RunOptions* options);

}  // namespace varnex

#endif  // VARNEX_OPTIONS_COMMAND_LINE_H_
