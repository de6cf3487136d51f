#include "steps/run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/byte_image.h"
#include "base/version.h"
#include "convert/door_changes.h"
#include "convert/make_caller.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "options/command_line.h"
#include "platform/file_io.h"
#include "steps/carry_back.h"
#include "steps/door_session.h"
#include "steps/examine.h"
#include "steps/load.h"
#include "steps/messages.h"
#include "steps/reporter.h"
#include "steps/run_log.h"
#include "steps/run_paths.h"
#include "steps/session.h"
#include "steps/session_lock.h"
#include "steps/shown_text.h"
#include "steps/step_support.h"

namespace varnex {
namespace {

namespace lu = last_user;

// The time of the run for the caller, read only when a file shows it (in
// a time zone that may have to be loaded).
LocalTime now_if_shown(const RunPaths& paths, Clock& clock) {
  for (const ChosenDropFile& file : paths.drop_files) {
    if (file.format->shows_now) return clock.now();
  }
  return LocalTime{};
}

void report_caller(const Caller& caller, Reporter& reporter) {
  if (reporter.quiet()) return;  // the numbers would be formatted for nothing
  reporter.status({"Storing File Data for ", reporter.name(caller.name), "\n"});
  report_values(caller, Shown::kWritten, caller.minutes_left, reporter);
}

// `minutes_left`, when given, gets the caller's minutes left as the record
// holds them.
Status write_drop_files(const RunOptions& options, const RunPaths& paths,
                        const PrmConfig& config, Reporter& reporter,
                        RunEnvironment& env,
                        std::int16_t* minutes_left = nullptr) {
  // The step's later files go into the directories its first files were
  // judged in, or nowhere.
  const RunStep step(env.files);
  FoundSession found;
  LastUserRecord record;
  Status status = take_session_and_record(options, paths, env, &found, &record);
  if (!status.ok()) return status;
  status = remove_stale_drop_files(found, paths, env);
  if (!status.ok()) return status;
  const Caller caller =
      make_caller(record, config, options, now_if_shown(paths, env.clock));
  report_caller(caller, reporter);
  if (minutes_left != nullptr) *minutes_left = caller.minutes_left;
  std::string path;
  path.reserve(kMaxPathLength);
  for (const ChosenDropFile& file : paths.drop_files) {
    drop_file_path(paths, file, &path);
    const DropFileFormat& format = *file.format;
    const std::string contents = format.write(caller);
    const bool exit_info = format.name == kExitInfoName;
    // A file with the password, or one -o reads back (which another
    // account must not be able to change), is the caller's alone.
    const bool owner_only = format.holds_password || format.read != nullptr;
    status = write_file(
        env.files, path, bytes_of(contents),
        owner_only ? NewFileAccess::kOwnerOnly : NewFileAccess::kDefault,
        Durability::kWhole,
        exit_info ? Failure::kExitInfoNotCreated : Failure::kDropFileNotCreated,
        file.lower_case);
    if (!status.ok()) return status;
    // A blank line closes the run's report after the last file.
    const bool last = &file == &paths.drop_files.back();
    reporter.status(
        {"Successfully create ", reporter.path(path), last ? "\n\n" : "\n"});
  }
  // Last, so that a session names only files that are all in place.
  return write_new_session(options, paths, record, env);
}

// -r: -i, the door, -o. The session is held locked while the door runs
// and until -o has ended it, by a lock file of its own that outlives the
// session file's replacements; a hang-up or termination that comes before
// the door has started means it is not started.
Status run_door_session(const RunOptions& options, const RunPaths& paths,
                        const PrmConfig& config, Reporter& reporter,
                        RunEnvironment& env, SteadyClock& clock) {
  DoorSessionSignals signals;
  std::int16_t minutes_left = 0;
  Status status =
      write_drop_files(options, paths, config, reporter, env, &minutes_left);
  if (!status.ok()) return status;
  // A session that cannot be locked is not begun: -o ends it at once.
  FileSystem::Handle lock = FileSystem::kNoHandle;
  Status door = lock_session(paths, env, &lock);
  if (!door.ok()) {
    report_error(door, env);
  } else if (!signals.termination_came()) {
    const int limit = door_time_limit(options, minutes_left);
    log_door_start(options, env);
    DoorResult result;
    run_door(door_command(options, limit), clock, signals, &result);
    door = report_door_end(result, options, limit, reporter, env);
  }
  status = to_last_user(options, paths, config, reporter, env, true);
  env.files.unlock_session(lock);
  if (!status.ok()) return status;
  // Told already: only its status is left.
  return door.ok() ? door : failed(Failure::kWarned);
}

// Opens the log the command line names, if any: every event after the
// command line goes there.
void open_log(const RunOptions& options, RunEnvironment& env,
              std::optional<RunLog>* log) {
  if (options.log_path.empty()) return;
  log->emplace(env.files, env.clock, env.err,
               text_shown(env.err, env.environment), options.log_path,
               options.task_text);
  env.log = &**log;
  (*log)->line(kLogEvent, std::string("Begin, varnex " VARNEX_VERSION " -") +
                              mode_letter(options.mode));
}

Status run_steps(std::span<const std::string_view> args, RunEnvironment& env,
                 std::optional<RunLog>* log) {
  RunOptions options;
  Status status = parse_command_line(args, &options);
  if (!status.ok()) return status;
  open_log(options, env, log);
  // The -f names are known before any file is read.
  std::vector<ChosenDropFile> chosen;
  status = choose_drop_files(options.drop_files, &chosen);
  if (!status.ok()) return status;
  // MAX.PRM is read once: the system path for the paths, the names and the
  // port for the caller.
  PrmConfig config;
  status = load_config(env.files, options.config_path, &config);
  if (!status.ok()) return status;
  RunPaths paths;
  status =
      build_paths(options, std::move(chosen), prm_system_path(config), &paths);
  if (!status.ok()) return status;
  // Under -q no status line is written, so the locale is not looked up.
  Reporter reporter(env.out, env.clock, options.quiet,
                    options.quiet ? TextShown::kEightBit
                                  : text_shown(env.out, env.environment),
                    env.log);
  switch (options.mode) {
    case Mode::kWriteDropFiles:
      return write_drop_files(options, paths, config, reporter, env);
    case Mode::kCarryBack:
      return to_last_user(options, paths, config, reporter, env);
    case Mode::kExamine:
      return examine(options, paths, config, env);
    case Mode::kRunDoor: {
      HostSteadyClock host_clock;
      return run_door_session(options, paths, config, reporter, env,
                              env.steady != nullptr ? *env.steady : host_clock);
    }
    case Mode::kNone:
      break;
  }
  return ok_status();
}

}  // namespace

int run(std::span<const std::string_view> args, RunEnvironment& env) {
  // The version alone, for a script or a package that asks; no banner.
  if (asks_for_version(args)) {
    env.out.write("varnex " VARNEX_VERSION "\n");
    return 0;
  }
  // On a Linux BBS the controlling terminal may be the caller's session:
  // -q keeps the banner off it too.
  if (!asks_for_quiet(args)) print_banner(env.console);
  std::optional<RunLog> log;
  const Status status = run_steps(args, env, &log);
  if (!status.ok()) {
    report_error(status, env);
  }
  const int exit = exit_status(status);
  if (log) log->line(kLogEvent, "End, status " + decimal(exit));
  env.log = nullptr;
  return exit;
}

}  // namespace varnex
