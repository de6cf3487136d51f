#include "run.h"

#include "command_line.h"
#include "convert/to_exit_info.h"
#include "convert/to_last_user.h"
#include "dropfiles/door_info.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "report.h"
#include "run_paths.h"
#include "status.h"

namespace varnex {
namespace {

Status run_to_exit_info(const RunOptions& options, const RunPaths& paths,
                        RunEnvironment& env) {
  LastUserRecord record;
  Status status = convert_to_exit_info(options, paths, record, env);
  if (!status.ok()) return status;
  return write_door_info(options, paths, record, env);
}

Status run_steps(std::span<const std::string_view> args,
                 RunEnvironment& env) {
  RunOptions options;
  Status status = parse_command_line(args, &options);
  if (!status.ok()) return status;
  // The driver's own load is only for the system path; the door
  // information writer loads the file again for the names and the port.
  PrmConfig config;
  status = load_prm(env.files, options.config_path, &config);
  if (!status.ok()) return status;
  RunPaths paths;
  status = build_paths(options, prm_system_path(config), &paths);
  if (!status.ok()) return status;
  switch (options.direction) {
    case ConvertDirection::kToExitInfo:
      return run_to_exit_info(options, paths, env);
    case ConvertDirection::kToLastUser:
      return convert_to_last_user(options, paths, env);
    case ConvertDirection::kNone:
      break;
  }
  return ok_status();
}

}  // namespace

int run(std::span<const std::string_view> args, RunEnvironment& env) {
  // On a Linux BBS the controlling terminal may be the caller's session:
  // -q keeps the banner off it too.
  if (!asks_for_quiet(args)) print_banner(env.console);
  const Status status = run_steps(args, env);
  report_failure(status, env.err);
  return exit_status(status);
}

}  // namespace varnex
