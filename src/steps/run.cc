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
#include "steps/examine.h"
#include "steps/load.h"
#include "steps/messages.h"
#include "steps/reporter.h"
#include "steps/run_paths.h"
#include "steps/shown_text.h"
#include "version.h"

namespace varnex {
namespace {

namespace lu = last_user;

// Tells `status` on the error stream, its texts shown as that stream can.
void report_error(const Status& status, RunEnvironment& env) {
  report_failure(status, env.err, text_shown(env.err, env.environment));
}

// The time of the run for the caller, read only when a file shows it (in
// a time zone that may have to be loaded).
LocalTime now_if_shown(const RunPaths& paths, Clock& clock) {
  for (const ChosenDropFile& file : paths.drop_files) {
    if (file.format->shows_now) return clock.now();
  }
  return LocalTime{};
}

// The failure of a write that put the new file in place but left the old
// one: it exits as a failed write of that file would.
Failure not_removed(Failure failure) {
  return failure == Failure::kDoorInfoNotCreated
             ? Failure::kOldDoorFileNotRemoved
             : Failure::kOldFileNotRemoved;
}

// Writes a file whole or not at all; `failure` names what its failure is.
// `as_spelled`: its name is never taken in another case.
Status write_file(FileSystem& files, const std::string& path, ByteSpan contents,
                  NewFileAccess access, Durability durability, Failure failure,
                  bool as_spelled = false) {
  FileFault fault;
  std::string left_behind;
  if (!write_file_atomically(files, path, contents, access, durability, &fault,
                             &left_behind, as_spelled)) {
    if (!left_behind.empty()) {
      return failed(not_removed(failure), left_behind, fault);
    }
    return failed(failure, path, fault);
  }
  return ok_status();
}

void report_caller(const Caller& caller, Reporter& reporter) {
  if (reporter.quiet()) return;  // the numbers would be formatted for nothing
  reporter.status({"Storing File Data for ", reporter.name(caller.name), "\n"});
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
  const Caller caller =
      make_caller(record, config, options, now_if_shown(paths, env.clock));
  report_caller(caller, reporter);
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
        exit_info ? Failure::kExitInfoNotCreated : Failure::kDoorInfoNotCreated,
        file.lower_case);
    if (!status.ok()) return status;
    // A blank line closes the run's report after the last file.
    const bool last = &file == &paths.drop_files.back();
    reporter.status(
        {"Successfully create ", reporter.path(path), last ? "\n\n" : "\n"});
  }
  return ok_status();
}

// The values the record holds now, as the -i status lines name them.
void report_stored(const LastUserRecord& record, std::int16_t minutes_left,
                   const PrmConfig& config, const RunOptions& options,
                   Reporter& reporter) {
  // Under -q nothing is shown, and the caller is not built for it.
  if (reporter.quiet()) return;
  const Caller stored = make_caller(record, config, options, LocalTime{});
  if (stored.level_name) {
    reporter.status({"Security Level : ", decimal(stored.level), " - ",
                     *stored.level_name, "\n"});
  }
  reporter.status({"Time Online    : ", decimal(stored.minutes_on_line), "\n"});
  if (stored.minutes_left != minutes_left) {
    reporter.status({"Time Left      : ", decimal(stored.minutes_left), "\n"});
  }
  reporter.status({"Downloads Today: ", decimal(stored.kilobytes_today), "\n"});
  reporter.status(
      {"Uploads        : ", decimal(stored.kilobytes_uploaded), "\n"});
  reporter.status(
      {"DownloadsK     : ", decimal(stored.kilobytes_downloaded), "\n"});
}

// Whether EXITINFO.BBS's name is the one -i writes for the record's caller:
// another caller's drop files, left in the directory, must not reach this
// caller's record.
Status check_caller(const DoorChanges& changes, const LastUserRecord& record,
                    const std::string& path) {
  const std::string_view name = lu_user_name(record);
  if (same_ignoring_case(changes.user_name,
                         name.substr(0, exit_info::kUserNameMaxChars))) {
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
// be opened stops the run; one that is not as -i wrote it, or that the door
// removed, is reported, left out and listed in `not_read_back`. `path`
// holds each file's path in turn.
Status read_door_files(const RunOptions& options, const RunPaths& paths,
                       const PrmConfig& config, const LastUserRecord& record,
                       RunEnvironment& env, std::string* path,
                       std::vector<DoorFileChanges>* changes,
                       std::vector<const ChosenDropFile*>* not_read_back) {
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
      not_read_back->push_back(&file);
    }
  }
  return ok_status();
}

// The drop files of the run, once their changes are in the record: left in
// the directory, the next -o (or a door run for the next caller) would
// take them for its own. EXITINFO.BBS goes first, so that a second -o finds
// nothing to carry back. Only files the run names are removed, never the
// links to them, and never a file that was not read back. `path` holds
// each file's path in turn.
bool remove_drop_files(const RunPaths& paths,
                       const std::vector<const ChosenDropFile*>& not_read_back,
                       RunEnvironment& env, std::string* path) {
  bool all = true;
  for (const ChosenDropFile& file : paths.drop_files) {
    if (std::find(not_read_back.begin(), not_read_back.end(), &file) !=
        not_read_back.end()) {
      continue;
    }
    if (!env.files.remove(drop_file_path(paths, file, path))) {
      report_error(failed(Failure::kNotRemoved, *path, env.files.fault()), env);
      all = false;
    }
  }
  return all;
}

Status to_last_user(const RunOptions& options, const RunPaths& paths,
                    const PrmConfig& config, Reporter& reporter,
                    RunEnvironment& env) {
  // EXITINFO.BBS's path first, then each drop file's in turn.
  std::string path;
  path.reserve(kMaxPathLength);
  drop_file_path(paths, exit_info_drop_file(paths), &path);
  ExitInfoRecord exit_record;
  Status status = load_exit_info(env.files, path, &exit_record);
  if (!status.ok()) return status;
  const DoorChanges changes = read_exit_info(exit_record);
  reporter.status(
      {"Updating File Data for ", reporter.name(changes.user_name), "\n"});
  LastUserFile contents;
  status = load_last_user_file(env.files, paths.last_user, &contents);
  if (!status.ok()) return status;
  LastUserRecord record = last_user_from(contents.bytes());
  status = check_caller(changes, record, path);
  if (!status.ok()) return status;
  const std::int16_t minutes_left = get_s16le(record.bytes, lu::kMinutesLeftAt);
  std::vector<DoorFileChanges> file_changes;
  std::vector<const ChosenDropFile*> not_read_back;
  status = read_door_files(options, paths, config, record, env, &path,
                           &file_changes, &not_read_back);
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
  const bool removed = options.keep_drop_files ||
                       remove_drop_files(paths, not_read_back, env, &path);
  if (!removed || !not_read_back.empty()) return failed(Failure::kWarned);
  return ok_status();
}

Status run_steps(std::span<const std::string_view> args, RunEnvironment& env) {
  RunOptions options;
  Status status = parse_command_line(args, &options);
  if (!status.ok()) return status;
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
                                  : text_shown(env.out, env.environment));
  // The step's later files go into the directories its first files were
  // judged in, or nowhere.
  const RunStep step(env.files);
  switch (options.direction) {
    case ConvertDirection::kToExitInfo:
      return to_exit_info(options, paths, config, reporter, env);
    case ConvertDirection::kToLastUser:
      return to_last_user(options, paths, config, reporter, env);
    case ConvertDirection::kExamine:
      return examine(options, paths, config, env);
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
  const Status status = run_steps(args, env);
  if (!status.ok()) {
    report_error(status, env);
  }
  return exit_status(status);
}

}  // namespace varnex
