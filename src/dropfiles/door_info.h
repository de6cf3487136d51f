// DORINFO1.DEF: thirteen text lines that tell a door who the system, the
// sysop and the caller are, how the caller is connected and what the
// caller may do. Every line ends in carriage return and line feed.
//
//   LINE  VALUE
//      1  system name (MAX.PRM)
//      2  sysop's first name (MAX.PRM)
//      3  the rest of the sysop's name, empty when it has no blank
//      4  COM port: COM0 for a local call, else -s, else MAX.PRM's port + 1
//      5  "<speed> BAUD,N,8,1"
//      6  " 0"
//      7  caller's first name
//      8  the rest of the caller's name, empty when it has no blank
//      9  caller's location, as cut to 25 characters
//     10  video mode 0, 1 or 2 (any other value gives 0)
//     11  security level of the caller's class
//     12  minutes left for the call
//     13  "-1"
#ifndef VARNEX_DROPFILES_DOOR_INFO_H_
#define VARNEX_DROPFILES_DOOR_INFO_H_

#include <optional>
#include <string>
#include <string_view>

#include "command_line.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "run_environment.h"
#include "run_paths.h"
#include "status.h"

namespace varnex {

// The longest name split_name takes; its working text holds 80 characters
// with the terminator.
inline constexpr std::size_t kMaxSplitName = 79;

struct NameParts {
  std::string_view first;                // before the first blank
  std::optional<std::string_view> rest;  // after it; none without a blank
};

// Cuts `name` (first cut to 79 characters) at its first blank. The parts
// are views of `name`.
NameParts split_name(std::string_view name);

// The whole file's text, thirteen lines. Control characters in a name or
// the location are written as blanks, so that no value can end its line
// early and forge the lines after it.
std::string door_info_text(const PrmConfig& config, const RunOptions& options,
                           const LastUserRecord& record);

// Loads MAX.PRM again for the names and the port, then writes DORINFO1.DEF
// from it and the caller's record.
Status write_door_info(const RunOptions& options, const RunPaths& paths,
                       const LastUserRecord& record, RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_INFO_H_
