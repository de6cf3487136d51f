#include "steps/run.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "byte_image.h"
#include "command_line.h"
#include "convert/door_changes.h"
#include "convert/make_caller.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "platform/file_io.h"
#include "steps/door_rewrites.h"
#include "steps/door_session.h"
#include "steps/examine.h"
#include "steps/load.h"
#include "steps/messages.h"
#include "steps/reporter.h"
#include "steps/run_log.h"
#include "steps/run_paths.h"
#include "steps/session.h"
#include "steps/shown_text.h"
#include "steps/step_support.h"
#include "version.h"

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

// Which values of a caller the status lines show: after -i as
// EXITINFO.BBS carries them (16-bit counters), after -o as the record now
// holds them, with the minutes left when the door changed them and the
// kilobytes downloaded.
enum class Shown { kWritten, kStored };

// The status lines of `caller`'s values; `minutes_left` is the record's
// before the door's changes (kStored only).
void report_values(const Caller& caller, Shown shown, std::int16_t minutes_left,
                   Reporter& reporter) {
  if (caller.level_name) {
    reporter.status({"Security Level : ", decimal(caller.level), " - ",
                     *caller.level_name, "\n"});
  }
  reporter.status({"Time Online    : ", decimal(caller.minutes_on_line), "\n"});
  const bool stored = shown == Shown::kStored;
  if (stored && caller.minutes_left != minutes_left) {
    reporter.status({"Time Left      : ", decimal(caller.minutes_left), "\n"});
  }
  // After -i the screen shows the 16 bits that EXITINFO.BBS carries.
  const auto counter = [stored](std::int64_t value) {
    return stored ? decimal(value) : decimal(static_cast<std::uint16_t>(value));
  };
  reporter.status({"Downloads Today: ", counter(caller.kilobytes_today), "\n"});
  reporter.status(
      {"Uploads        : ", counter(caller.kilobytes_uploaded), "\n"});
  if (stored) {
    reporter.status(
        {"DownloadsK     : ", decimal(caller.kilobytes_downloaded), "\n"});
  }
}

void report_caller(const Caller& caller, Reporter& reporter) {
  if (reporter.quiet()) return;  // the numbers would be formatted for nothing
  reporter.status({"Storing File Data for ", reporter.name(caller.name), "\n"});
  report_values(caller, Shown::kWritten, caller.minutes_left, reporter);
}

// `minutes_left`, when given, gets the caller's minutes left as the record
// holds them.
Status to_exit_info(const RunOptions& options, const RunPaths& paths,
                    const PrmConfig& config, Reporter& reporter,
                    RunEnvironment& env, std::int16_t* minutes_left = nullptr) {
  // The step's later files go into the directories its first files were
  // judged in, or nowhere.
  const RunStep step(env.files);
  FoundSession found;
  Status status = find_session(env.files, paths, false, &found);
  if (!status.ok()) return status;
  status = judge_session_for_exit_info(found, options, env);
  if (!status.ok()) return status;
  // The record is taken only as -o would take it back: a door must never
  // run for a caller whose record is not there whole.
  LastUserFile last_user;
  status = load_last_user_file(env.files, paths.last_user, &last_user);
  if (!status.ok()) return status;
  const LastUserRecord record = last_user_from(last_user.bytes());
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

// The values the record holds now, as the -i status lines name them.
void report_stored(const LastUserRecord& record, std::int16_t minutes_left,
                   const PrmConfig& config, const RunOptions& options,
                   Reporter& reporter) {
  // Under -q nothing is shown, and the caller is not built for it.
  if (reporter.quiet()) return;
  report_values(make_caller(record, config, options, LocalTime{}),
                Shown::kStored, minutes_left, reporter);
}

// The fewest characters of the caller's name that EXITINFO.BBS may hold
// within a door session. The most used door kit keeps 16 characters of the
// name it reads from DORINFO1.DEF and writes those back, with a length
// byte of 16, for every longer name.
constexpr std::size_t kShortestNameInSession = 16;

// Whether EXITINFO.BBS's name is the one -i writes for the record's caller:
// another caller's drop files, left in the directory, must not reach this
// caller's record. Within a door session, which has checked who the caller
// is besides, the first 16 or more characters of that name will do.
Status check_caller(const ExitInfoChanges& changes,
                    const LastUserRecord& record, const std::string& path,
                    bool in_session) {
  const std::string_view name = lu_user_name(record);
  const std::string_view written = name.substr(0, exit_info::kUserNameMaxChars);
  const std::string_view found = changes.user_name;
  if (same_ignoring_case(found, written)) return ok_status();
  if (in_session && found.size() >= kShortestNameInSession &&
      found.size() < written.size() &&
      same_ignoring_case(found, written.substr(0, found.size()))) {
    return ok_status();
  }
  Status status = failed(Failure::kNotTheCaller, path);
  // Shown as status lines show names.
  status.names = {std::string(changes.user_name), std::string(name)};
  return status;
}

// What the door changed in the drop files -f named that are read back, in
// the table's order, each against what -i writes for `before`; a later
// file's change replaces an earlier one's. A file that is there but cannot
// be opened stops the run; one that is not as -i wrote it is reported,
// left out and listed in `not_read_back`, one that the door removed
// reported and listed in `gone`. `path` holds each file's path in turn.
Status read_door_files(const RunOptions& options, const RunPaths& paths,
                       const PrmConfig& config, const LastUserRecord& record,
                       RunEnvironment& env, std::string* path,
                       std::vector<DoorFileChanges>* changes,
                       std::vector<const ChosenDropFile*>* not_read_back,
                       std::vector<const ChosenDropFile*>* gone) {
  std::optional<Caller> before;
  for (const ChosenDropFile& file : paths.drop_files) {
    if (file.format->read == nullptr) continue;
    // What -i wrote is compared on lines that never show the time.
    if (!before) before = make_caller(record, config, options, LocalTime{});
    drop_file_path(paths, file, path);
    std::vector<std::uint8_t> bytes;
    Status status = load_whole_file(env.files, *path, &bytes);
    // A door that removed its file leaves nothing of its own to carry back,
    // but EXITINFO.BBS's changes still belong in the record. Any other
    // failure to open (a link not trusted, a directory in its place) stops
    // the run.
    DoorFileChanges file_changes;
    if (!status.ok()) {
      if (status.fault.error != FileError::kNoSuchFile) return status;
      status.failure = Failure::kDoorFileGone;
    } else {
      status = file.format->read(
          std::string_view(reinterpret_cast<const char*>(bytes.data()),
                           bytes.size()),
          *before, *path, &file_changes);
    }
    if (status.ok()) {
      changes->push_back(file_changes);
    } else {
      report_error(status, env);
      (status.failure == Failure::kDoorFileGone ? gone : not_read_back)
          ->push_back(&file);
    }
  }
  return ok_status();
}

// The drop files of the run, once their changes are in the record: left in
// the directory, the next -o (or a door run for the next caller) would
// take them for its own. EXITINFO.BBS goes first, so that a second -o finds
// nothing to carry back. Only files the run names are removed, never the
// links to them, and never a file that was not read back. `path` holds
// each file's path in turn; the names of the files that stay go to
// `stayed`.
void remove_drop_files(const RunPaths& paths,
                       const std::vector<const ChosenDropFile*>& not_read_back,
                       RunEnvironment& env, std::string* path,
                       std::vector<std::string>* stayed) {
  for (const ChosenDropFile& file : paths.drop_files) {
    if (std::find(not_read_back.begin(), not_read_back.end(), &file) !=
        not_read_back.end()) {
      stayed->push_back(file.name);
      continue;
    }
    if (!env.files.remove(drop_file_path(paths, file, path))) {
      report_error(failed(Failure::kNotRemoved, *path, env.files.fault()), env);
      stayed->push_back(file.name);
    }
  }
}

// Removes the listed drop files `names` whose place a door's rewrite
// under another case took; one that cannot be removed is told and joins
// `stayed`.
void remove_replaced_files(const RunPaths& paths,
                           const std::vector<std::string>& names,
                           RunEnvironment& env, std::string* path,
                           std::vector<std::string>* stayed) {
  for (const std::string& name : names) {
    path->assign(paths.directory).append(name);
    if (!env.files.remove(*path)) {
      report_error(failed(Failure::kNotRemoved, *path, env.files.fault()), env);
      stayed->push_back(name);
    }
  }
}

// `session_ours`: the session's lock is this run's own (-r).
Status to_last_user(const RunOptions& options, const RunPaths& run_paths,
                    const PrmConfig& config, Reporter& reporter,
                    RunEnvironment& env, bool session_ours = false) {
  const RunStep step(env.files);  // as for -i
  FoundSession found;
  Status status = find_session(env.files, run_paths, session_ours, &found);
  if (!status.ok()) return status;
  status = judge_session_for_last_user(found, options);
  if (!status.ok()) return status;
  // A session names the drop files -i wrote: -f is not asked again.
  RunPaths paths = run_paths;
  take_session_drop_files(found, &paths);
  LastUserFile contents;
  status = load_last_user_file(env.files, paths.last_user, &contents);
  if (!status.ok()) return status;
  LastUserRecord record = last_user_from(contents.bytes());
  status = check_session_record(found, paths, record);
  if (!status.ok()) return status;
  DoorRewrites rewrites;
  status = take_door_rewrites(found, env, &paths, &rewrites);
  if (!status.ok()) return status;
  // EXITINFO.BBS's path first, then each drop file's in turn.
  std::string path;
  path.reserve(kMaxPathLength);
  drop_file_path(paths, exit_info_drop_file(paths), &path);
  ExitInfoRecord exit_record;
  status = load_exit_info(env.files, path, &exit_record);
  if (!status.ok()) return status;
  const ExitInfoChanges changes = read_exit_info(exit_record);
  reporter.status(
      {"Updating File Data for ", reporter.name(changes.user_name), "\n"});
  status =
      check_caller(changes, record, path, found.kind == SessionKind::kSession);
  if (!status.ok()) return status;
  const std::int16_t minutes_left = get_s16le(record.bytes, lu::kMinutesLeftAt);
  std::vector<DoorFileChanges> file_changes;
  std::vector<const ChosenDropFile*> not_read_back;
  std::vector<const ChosenDropFile*> gone;
  status = read_door_files(options, paths, config, record, env, &path,
                           &file_changes, &not_read_back, &gone);
  if (!status.ok()) return status;
  apply_door_changes(changes, record);
  for (const DoorFileChanges& later : file_changes) {
    apply_door_file_changes(later, record);
  }
  // The file is the caller's permanent record: written whole, with the
  // bytes of a longer record kept, or not at all.
  copy_record_into(record, contents.bytes());
  status = write_file(env.files, paths.last_user, contents.bytes(),
                      NewFileAccess::kLikeExisting, Durability::kFlushed,
                      Failure::kFileNotOpened);
  if (!status.ok()) return status;
  report_stored(record, minutes_left, config, options, reporter);
  reporter.status(
      {"Successfully updated LASTUS", last_user_infix(options), ".BBS\n\n"});
  std::vector<std::string> stayed = rewrites.left;
  if (options.keep_drop_files) {
    for (const ChosenDropFile& file : paths.drop_files) {
      if (std::find(gone.begin(), gone.end(), &file) == gone.end()) {
        stayed.push_back(file.name);
      }
    }
    stayed.insert(stayed.end(), rewrites.replaced.begin(),
                  rewrites.replaced.end());
  } else {
    remove_drop_files(paths, not_read_back, env, &path, &stayed);
    remove_replaced_files(paths, rewrites.replaced, env, &path, &stayed);
  }
  const bool warned = !not_read_back.empty() || !gone.empty() ||
                      !rewrites.left.empty() ||
                      (!options.keep_drop_files && !stayed.empty());
  status = end_session(found, stayed, env);
  if (!status.ok()) return status;
  return warned ? failed(Failure::kWarned) : ok_status();
}

// -r: -i, the door, -o. The session is held locked while the door runs
// and until -o has taken it; a hang-up or termination that comes before
// the door has started means it is not started.
Status run_door_session(const RunOptions& options, const RunPaths& paths,
                        const PrmConfig& config, Reporter& reporter,
                        RunEnvironment& env, SteadyClock& clock) {
  DoorSessionSignals signals;
  std::int16_t minutes_left = 0;
  Status status =
      to_exit_info(options, paths, config, reporter, env, &minutes_left);
  if (!status.ok()) return status;
  // A session that cannot be locked is not begun: -o ends it at once.
  FileSystem::Handle lock = -1;
  const std::string session = session_path(paths);
  Status door = ok_status();
  if (!env.files.lock_session(session, &lock)) {
    door = failed(Failure::kFileNotOpened, session, env.files.fault());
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
                              mode_letter(options.direction));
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
  switch (options.direction) {
    case ConvertDirection::kToExitInfo:
      return to_exit_info(options, paths, config, reporter, env);
    case ConvertDirection::kToLastUser:
      return to_last_user(options, paths, config, reporter, env);
    case ConvertDirection::kExamine:
      return examine(options, paths, config, env);
    case ConvertDirection::kRunDoor: {
      HostSteadyClock host_clock;
      return run_door_session(options, paths, config, reporter, env,
                              env.steady != nullptr ? *env.steady : host_clock);
    }
    case ConvertDirection::kNone:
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
