// The paths of the record files and drop files, built once the system path
// is known.
#ifndef VARNEX_STEPS_RUN_PATHS_H_
#define VARNEX_STEPS_RUN_PATHS_H_

#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "dropfiles/drop_file_formats.h"
#include "options/command_line.h"

namespace varnex {

struct RunPaths {
  std::string last_user;  // system path + LASTUSER.BBS or LASTUSxx.BBS
  // Where the drop files go: empty, or ending in "\". It points into the
  // run's options.
  std::string_view directory;
  // Every drop file of the run in the order -i writes them: EXITINFO.BBS
  // first, DORINFO1.DEF last.
  std::vector<ChosenDropFile> drop_files;
};

// What stands between "LASTUS" and ".BBS": "ER" for task 0, otherwise the
// task text.
std::string_view last_user_infix(const RunOptions& options);

// Builds the paths of the run for the drop files `chosen`; a path of more
// than 255 characters fails with kPathTooLong before anything is read or
// written.
Status build_paths(const RunOptions& options,
                   std::vector<ChosenDropFile> chosen,
                   std::string_view system_path, RunPaths* paths);

// The path of `file`: the directory, then its name as written. It is built
// in `path`, whose room serves the next file too: a run builds the path of
// each file when it needs it, not all of them at once.
inline const std::string& drop_file_path(const RunPaths& paths,
                                         const ChosenDropFile& file,
                                         std::string* path) {
  path->assign(paths.directory).append(file.name);
  return *path;
}

// EXITINFO.BBS, in the run's case: always the first file.
inline const ChosenDropFile& exit_info_drop_file(const RunPaths& paths) {
  return paths.drop_files.front();
}

}  // namespace varnex

#endif  // VARNEX_STEPS_RUN_PATHS_H_
