/*
 * Joins the system path, the task's infix and the drop-file directory into the run's paths,
 * checking each length against kMaxPathLength. The chosen list is moved into `paths` only after
 * every check has passed.
 */
#include "steps/run_paths.h"

#include <utility>

namespace varnex {
namespace {

constexpr std::string_view kLastUserStem = "LASTUS";
constexpr std::string_view kLastUserExtension = ".BBS";

}  // namespace

std::string_view last_user_infix(const RunOptions& options) {
  if (options.task_number == 0) return "ER";
  return options.task_text;
}

Status build_paths(const RunOptions& options,
                   std::vector<ChosenDropFile> chosen,
                   std::string_view system_path, RunPaths* paths) {
  // An empty system path names the current directory: the file name alone.
  const bool separated = system_path.empty() || system_path.back() == '\\';
  const std::string_view infix = last_user_infix(options);
  paths->last_user.clear();
  paths->last_user.reserve(system_path.size() + 1 + kLastUserStem.size() +
                           infix.size() + kLastUserExtension.size());
  paths->last_user.append(system_path);
  // For task 0, "C:\MAX" gives "C:\MAX\LASTUSER.BBS"; a path already ending in a backslash gets no
  // second one.
  if (!separated) paths->last_user.push_back('\\');
  paths->last_user.append(kLastUserStem)
      .append(infix)
      .append(kLastUserExtension);
  if (paths->last_user.size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, paths->last_user);
  }
  // Set before the loop because drop_file_path reads it when a failure needs the full path.
  // Otherwise the two sizes are added and no string is built.
  paths->directory = options.directory;
  for (const ChosenDropFile& file : chosen) {
    if (paths->directory.size() + file.name.size() > kMaxPathLength) {
      std::string path;
      return failed(Failure::kPathTooLong, drop_file_path(*paths, file, &path));
    }
  }
  paths->drop_files = std::move(chosen);
  return ok_status();
}

}  // namespace varnex
