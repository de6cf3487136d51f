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
  for (std::size_t i = 0; i < kNamedDropFiles; ++i) {
    const auto file = static_cast<NamedDropFile>(i);
    paths->named[i].clear();
    if (!options.names(file)) continue;
    paths->named[i] = options.directory;
    paths->named[i].append(named_drop_file_name(file));
    if (paths->named[i].size() > kMaxPathLength) {
      return failed(Failure::kPathTooLong, paths->named[i]);
    }
  }
  return ok_status();
}

}  // namespace varnex
