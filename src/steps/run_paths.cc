#include "steps/run_paths.h"

namespace varnex {

std::string_view last_user_infix(const RunOptions& options) {
  if (options.task_number == 0) return "ER";
  return options.task_text;
}

Status build_paths(const RunOptions& options,
                   std::span<const ChosenDropFile> chosen,
                   std::string_view system_path, RunPaths* paths) {
  // An empty system path names the current directory: the file name alone.
  paths->last_user = std::string(system_path);
  if (!system_path.empty() && system_path.back() != '\\') {
    paths->last_user.push_back('\\');
  }
  paths->last_user.append("LASTUS");
  paths->last_user.append(last_user_infix(options));
  paths->last_user.append(".BBS");
  if (paths->last_user.size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, paths->last_user);
  }
  paths->exit_info.clear();
  paths->drop_files.clear();
  paths->drop_files.reserve(chosen.size());
  for (const ChosenDropFile& file : chosen) {
    std::string path;
    path.reserve(options.directory.size() + file.name.size());
    path.append(options.directory).append(file.name);
    if (path.size() > kMaxPathLength) {
      return failed(Failure::kPathTooLong, path);
    }
    if (file.format->name == kExitInfoName) paths->exit_info = path;
    paths->drop_files.push_back(
        {file.format, std::move(path), file.lower_case});
  }
  return ok_status();
}

}  // namespace varnex
