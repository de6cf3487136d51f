#include "steps/run_paths.h"

namespace varnex {

std::string_view last_user_infix(const RunOptions& options) {
  if (options.task_number == 0) return "ER";
  return options.task_text;
}

Status build_paths(const RunOptions& options, std::string_view system_path,
                   RunPaths* paths) {
  // An empty system path names the current directory: the file name alone.
  paths->last_user = std::string(system_path);
  if (!system_path.empty() && system_path.back() != '\\') {
    paths->last_user.push_back('\\');
  }
  paths->last_user.append("LASTUS");
  paths->last_user.append(last_user_infix(options));
  paths->last_user.append(".BBS");
  paths->exit_info = options.directory + "EXITINFO.BBS";
  paths->door_info = options.directory + "DORINFO1.DEF";
  for (const std::string* path :
       {&paths->last_user, &paths->exit_info, &paths->door_info}) {
    if (path->size() > kMaxPathLength) {
      return failed(Failure::kPathTooLong, *path);
    }
  }
  return ok_status();
}

}  // namespace varnex
