#include "steps/run.h"

#include <string>
#include <vector>

#include "command_line.h"
#include "convert/caller.h"
#include "convert/door_changes.h"
#include "dropfiles/door_info.h"
#include "dropfiles/exit_info.h"
#include "platform/file_io.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "maximus/privilege.h"
#include "steps/load.h"
#include "steps/messages.h"
#include "steps/reporter.h"
#include "steps/run_paths.h"

namespace varnex {
namespace {

// One drop file an -i run writes: its bytes from the caller, who may read
// it, and how its failure is reported.
struct DropFile {
  std::string (*contents)(const Caller& caller, const LastUserRecord& record);
  const std::string RunPaths::*path;
  NewFileAccess access;
  Failure failure;
  std::string_view line_end;  // after the success line's path
};

std::string exit_info_contents(const Caller& caller,
                               const LastUserRecord& record) {
  const ExitInfoRecord exit_record = exit_info_record(caller, record);
  return std::string(exit_record.bytes.begin(), exit_record.bytes.end());
}

std::string door_info_contents(const Caller& caller, const LastUserRecord&) {
  return door_info_text(caller);
}

// The files of an -i run, in the order they are written. EXITINFO.BBS holds
// the caller's password.
constexpr DropFile kDropFiles[] = {
    {exit_info_contents, &RunPaths::exit_info, NewFileAccess::kOwnerOnly,
     Failure::kExitInfoNotCreated, "\n"},
    {door_info_contents, &RunPaths::door_info, NewFileAccess::kDefault,
     Failure::kDoorInfoNotCreated, "\n\n"},
};

Status write_file(FileSystem& files, const std::string& path,
                  std::string_view contents, NewFileAccess access,
                  Failure failure) {
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(contents.data());
  FileFault fault;
  if (!write_file_atomically(files, path, std::span(bytes, contents.size()),
                             access, Durability::kWhole, &fault)) {
    return failed(failure, path, fault);
  }
  return ok_status();
}

void report_caller(const Caller& caller, Reporter& reporter) {
  reporter.status({"Storing File Data for ", caller.name, "\n"});
  if (caller.level_name) {
    reporter.status({"Security Level : ", decimal(caller.level), " - ",
                     *caller.level_name, "\n"});
  }
  reporter.status({"Time Online    : ", decimal(caller.minutes_on_line), "\n"});
  // The screen shows the 16 bits that EXITINFO.BBS carries.
  reporter.status({"Downloads Today: ",
                   decimal(static_cast<std::uint16_t>(caller.kilobytes_today)),
                   "\n"});
  reporter.status(
      {"Uploads        : ",
       decimal(static_cast<std::uint16_t>(caller.kilobytes_uploaded)), "\n"});
}

Status to_exit_info(const RunOptions& options, const RunPaths& paths,
                    const PrmConfig& config, Reporter& reporter,
                    RunEnvironment& env) {
  LastUserRecord record;
  Status status = load_last_user(env.files, paths.last_user, &record);
  if (!status.ok()) return status;
  const Caller caller = make_caller(record, config, options, env.clock.now());
  report_caller(caller, reporter);
  for (const DropFile& file : kDropFiles) {
    const std::string& path = paths.*file.path;
    status = write_file(env.files, path, file.contents(caller, record),
                        file.access, file.failure);
    if (!status.ok()) return status;
    reporter.status({"Successfully create ", path, file.line_end});
  }
  return ok_status();
}

void report_changes(const DoorChanges& changes, Reporter& reporter) {
  // The level is shown signed, as a door may have written it, and named
  // by its band compared unsigned.
  reporter.status({"Security Level : ",
                   decimal(static_cast<std::int16_t>(changes.level)), " - ",
                   level_name(changes.level)});
  reporter.status({"Time Online    : ", decimal(changes.minutes_on_line), "\n"});
  reporter.status({"Downloads Today: ", decimal(changes.kilobytes_today), "\n"});
  reporter.status(
      {"Uploads        : ", decimal(changes.kilobytes_uploaded), "\n"});
  reporter.status(
      {"DownloadsK     : ", decimal(changes.kilobytes_downloaded), "\n"});
}

Status to_last_user(const RunOptions& options, const RunPaths& paths,
                    Reporter& reporter, RunEnvironment& env) {
  ExitInfoRecord exit_record;
  Status status = load_exit_info(env.files, paths.exit_info, &exit_record);
  if (!status.ok()) return status;
  const DoorChanges changes = read_exit_info(exit_record);
  reporter.status({"Updating File Data for ", changes.user_name, "\n"});
  std::vector<std::uint8_t> contents;
  status = load_last_user_file(env.files, paths.last_user, &contents);
  if (!status.ok()) return status;
  report_changes(changes, reporter);
  LastUserRecord record = last_user_from(contents);
  apply_door_changes(changes, record);
  // The file is the caller's permanent record: written whole, with the
  // bytes of a longer record kept, or not at all.
  std::copy(record.bytes.begin(), record.bytes.end(), contents.begin());
  FileFault fault;
  if (!write_file_atomically(env.files, paths.last_user, contents,
                             NewFileAccess::kLikeExisting, Durability::kFlushed,
                             &fault)) {
    return failed(Failure::kFileNotOpened, paths.last_user, fault);
  }
  reporter.status({"Successfully updated LASTUS", last_user_infix(options),
                   ".BBS\n\n"});
  return ok_status();
}

Status run_steps(std::span<const std::string_view> args,
                 RunEnvironment& env) {
  RunOptions options;
  Status status = parse_command_line(args, &options);
  if (!status.ok()) return status;
  // MAX.PRM is read once: the system path for the paths, the names and the
  // port for the caller.
  PrmConfig config;
  status = load_config(env.files, options.config_path, &config);
  if (!status.ok()) return status;
  RunPaths paths;
  status = build_paths(options, prm_system_path(config), &paths);
  if (!status.ok()) return status;
  Reporter reporter(env.out, env.clock, options.quiet);
  switch (options.direction) {
    case ConvertDirection::kToExitInfo:
      return to_exit_info(options, paths, config, reporter, env);
    case ConvertDirection::kToLastUser:
      return to_last_user(options, paths, reporter, env);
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
