// The paths of the record files and drop files, built once the system path
// is known.
#ifndef VARNEX_STEPS_RUN_PATHS_H_
#define VARNEX_STEPS_RUN_PATHS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "command_line.h"
#include "dropfiles/drop_file_formats.h"
#include "status.h"

namespace varnex {

// One drop file of the run and where it goes.
struct DropFilePath {
  const DropFileFormat* format;
  std::string path;  // directory + the name as written
  bool as_spelled;   // named in lower case: never written in another case
};

struct RunPaths {
  std::string last_user;  // system path + LASTUSER.BBS or LASTUSxx.BBS
  std::string exit_info;  // directory + EXITINFO.BBS in the run's case
  // Every drop file of the run in the order -i writes them: EXITINFO.BBS
  // first, DORINFO1.DEF last.
  std::vector<DropFilePath> drop_files;
};

// What stands between "LASTUS" and ".BBS": "ER" for task 0, otherwise the
// task text.
std::string_view last_user_infix(const RunOptions& options);

// Builds the paths of the run for the drop files `chosen`; a path of more
// than 255 characters fails with kPathTooLong before anything is read or
// written.
Status build_paths(const RunOptions& options,
                   std::span<const ChosenDropFile> chosen,
                   std::string_view system_path, RunPaths* paths);

}  // namespace varnex

#endif  // VARNEX_STEPS_RUN_PATHS_H_
