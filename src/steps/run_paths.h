// The paths of the record files, built once the system path is known.
#ifndef VARNEX_STEPS_RUN_PATHS_H_
#define VARNEX_STEPS_RUN_PATHS_H_

#include <array>
#include <string>
#include <string_view>

#include "command_line.h"
#include "status.h"

namespace varnex {

struct RunPaths {
  std::string last_user;  // system path + LASTUSER.BBS or LASTUSxx.BBS
  std::string exit_info;  // directory + EXITINFO.BBS
  std::string door_info;  // directory + DORINFO1.DEF
  // directory + DOOR.SYS, DOOR32.SYS, CHAIN.TXT, CALLINFO.BBS, by
  // NamedDropFile; empty for a file -f did not name.
  std::array<std::string, kNamedDropFiles> named;

  const std::string& of(NamedDropFile file) const {
    return named[static_cast<std::size_t>(file)];
  }
};

// What stands between "LASTUS" and ".BBS": "ER" for task 0, otherwise the
// task text.
std::string_view last_user_infix(const RunOptions& options);

// Builds the paths of the run; a path of more than 255 characters fails with
// kPathTooLong before anything is read or written.
Status build_paths(const RunOptions& options, std::string_view system_path,
                   RunPaths* paths);

}  // namespace varnex

#endif  // VARNEX_STEPS_RUN_PATHS_H_
