#include "steps/run.h"

#include <optional>
#include <string>
#include <vector>

#include "command_line.h"
#include "convert/caller.h"
#include "convert/door_changes.h"
#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/door_info.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "maximus/privilege.h"
#include "maximus/prm_config.h"
#include "platform/file_io.h"
#include "steps/load.h"
#include "steps/messages.h"
#include "steps/reporter.h"
#include "steps/run_paths.h"
#include "steps/shown_text.h"

namespace varnex {
namespace {

// One drop file an -i run writes: its bytes from the caller, who may read
// it, and how its failure is reported.
struct DropFile {
  std::string (*contents)(const Caller& caller, const LastUserRecord& record);
  // Written only when -f names it, to its path of RunPaths::named; none:
  // on every -i run, to `path`.
  std::optional<NamedDropFile> named;
  const std::string RunPaths::*path;
  NewFileAccess access;
  Failure failure;
  std::string_view line_end;  // after the success line's path
  // Whether the file shows the time of the run: only then is the clock
  // read for the caller (in a time zone that may have to be loaded).
  bool shows_now = false;
};

std::string exit_info_contents(const Caller& caller,
                               const LastUserRecord& record) {
  const ExitInfoRecord exit_record = exit_info_record(caller, record);
  return std::string(exit_record.bytes.begin(), exit_record.bytes.end());
}

// A text file made from the caller alone.
template <std::string (*text)(const Caller&)>
std::string text_contents(const Caller& caller, const LastUserRecord&) {
  return text(caller);
}

// The files of an -i run, in the order they are written. EXITINFO.BBS,
// DOOR.SYS and CALLINFO.BBS hold the caller's password, and -o reads
// EXITINFO.BBS, DOOR.SYS and CHAIN.TXT back: nothing for others on those.
constexpr DropFile kDropFiles[] = {
    {exit_info_contents, std::nullopt, &RunPaths::exit_info,
     NewFileAccess::kOwnerOnly, Failure::kExitInfoNotCreated, "\n"},
    {text_contents<door_sys_text>, NamedDropFile::kDoorSys, nullptr,
     NewFileAccess::kOwnerOnly, Failure::kDoorInfoNotCreated, "\n", true},
    {text_contents<door32_sys_text>, NamedDropFile::kDoor32Sys, nullptr,
     NewFileAccess::kDefault, Failure::kDoorInfoNotCreated, "\n"},
    {text_contents<chain_txt_text>, NamedDropFile::kChainTxt, nullptr,
     NewFileAccess::kOwnerOnly, Failure::kDoorInfoNotCreated, "\n", true},
    {text_contents<callinfo_bbs_text>, NamedDropFile::kCallInfoBbs, nullptr,
     NewFileAccess::kOwnerOnly, Failure::kDoorInfoNotCreated, "\n", true},
    {text_contents<door_info_text>, std::nullopt, &RunPaths::door_info,
     NewFileAccess::kDefault, Failure::kDoorInfoNotCreated, "\n\n"},
};

const std::string& path_of(const DropFile& file, const RunPaths& paths) {
  return file.named ? paths.of(*file.named) : paths.*file.path;
}

bool writes(const RunOptions& options, const DropFile& file) {
  return !file.named || options.names(*file.named);
}

// The time of the run for the caller, read only when a file shows it.
LocalTime now_if_shown(const RunOptions& options, Clock& clock) {
  for (const DropFile& file : kDropFiles) {
    if (file.shows_now && writes(options, file)) return clock.now();
  }
  return LocalTime{};
}

// The text drop files that doors rewrite at exit, read back by -o after
// EXITINFO.BBS in this order.
struct DoorFile {
  NamedDropFile named;
  Status (*read)(std::string_view text, const Caller& before,
                 std::string_view name, DoorFileChanges* changes);
};
constexpr DoorFile kDoorFiles[] = {
    {NamedDropFile::kDoorSys, read_door_sys},
    {NamedDropFile::kChainTxt, read_chain_txt},
};

// The failure of a write that put the new file in place but left the old
// one: it exits as a failed write of that file would.
Failure not_removed(Failure failure) {
  return failure == Failure::kDoorInfoNotCreated
             ? Failure::kOldDoorFileNotRemoved
             : Failure::kOldFileNotRemoved;
}

// Writes a file whole or not at all; `failure` names what its failure is.
Status write_file(FileSystem& files, const std::string& path, ByteSpan contents,
                  NewFileAccess access, Durability durability,
                  Failure failure) {
  FileFault fault;
  std::string left_behind;
  if (!write_file_atomically(files, path, contents, access, durability, &fault,
                             &left_behind)) {
    if (!left_behind.empty()) {
      return failed(not_removed(failure), left_behind, fault);
    }
    return failed(failure, path, fault);
  }
  return ok_status();
}

ByteSpan bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

void report_caller(const Caller& caller, Reporter& reporter) {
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
      make_caller(record, config, options, now_if_shown(options, env.clock));
  report_caller(caller, reporter);
  for (const DropFile& file : kDropFiles) {
    if (!writes(options, file)) continue;
    const std::string& path = path_of(file, paths);
    const std::string contents = file.contents(caller, record);
    status = write_file(env.files, path, bytes_of(contents), file.access,
                        Durability::kWhole, file.failure);
    if (!status.ok()) return status;
    reporter.status(
        {"Successfully create ", reporter.path(path), file.line_end});
  }
  return ok_status();
}

void report_changes(const DoorChanges& changes, bool maximus3,
                    Reporter& reporter) {
  if (maximus3) {
    // Maximus 3's levels are 16-bit numbers with classes of their own.
    reporter.status({"Security Level : ", decimal(changes.level), " - ",
                     maximus3_class_name(changes.level), "\n"});
  } else {
    // The level is shown signed, as a door may have written it, and named
    // by its band compared unsigned.
    reporter.status(
        {"Security Level : ", decimal(static_cast<std::int16_t>(changes.level)),
         " - ", level_name(changes.level)});
  }
  reporter.status(
      {"Time Online    : ", decimal(changes.minutes_on_line), "\n"});
  reporter.status(
      {"Downloads Today: ", decimal(changes.kilobytes_today), "\n"});
  reporter.status(
      {"Uploads        : ", decimal(changes.kilobytes_uploaded), "\n"});
  reporter.status(
      {"DownloadsK     : ", decimal(changes.kilobytes_downloaded), "\n"});
}

// What the door changed in the text files -f named, each against what -i
// writes for `record` as it is now; a later file's change replaces an
// earlier one's.
Status read_door_files(const RunOptions& options, const RunPaths& paths,
                       const PrmConfig& config, const LastUserRecord& record,
                       RunEnvironment& env,
                       std::vector<DoorFileChanges>* changes) {
  std::optional<Caller> before;
  for (const DoorFile& file : kDoorFiles) {
    if (!options.names(file.named)) continue;
    // What -i wrote is compared on lines that never show the time.
    if (!before) before = make_caller(record, config, options, LocalTime{});
    const std::string& path = paths.of(file.named);
    std::vector<std::uint8_t> bytes;
    Status status = load_whole_file(env.files, path, &bytes);
    if (!status.ok()) return status;
    DoorFileChanges file_changes;
    status =
        file.read(std::string_view(reinterpret_cast<const char*>(bytes.data()),
                                   bytes.size()),
                  *before, path, &file_changes);
    if (!status.ok()) return status;
    changes->push_back(file_changes);
  }
  return ok_status();
}

Status to_last_user(const RunOptions& options, const RunPaths& paths,
                    const PrmConfig& config, Reporter& reporter,
                    RunEnvironment& env) {
  ExitInfoRecord exit_record;
  Status status = load_exit_info(env.files, paths.exit_info, &exit_record);
  if (!status.ok()) return status;
  const DoorChanges changes = read_exit_info(exit_record);
  reporter.status(
      {"Updating File Data for ", reporter.name(changes.user_name), "\n"});
  std::vector<std::uint8_t> contents;
  status = load_last_user_file(env.files, paths.last_user, &contents);
  if (!status.ok()) return status;
  LastUserRecord record = last_user_from(contents);
  std::vector<DoorFileChanges> file_changes;
  status = read_door_files(options, paths, config, record, env, &file_changes);
  if (!status.ok()) return status;
  report_changes(changes, record.is_maximus3, reporter);
  apply_door_changes(changes, record);
  for (const DoorFileChanges& later : file_changes) {
    apply_door_file_changes(later, record);
  }
  // The file is the caller's permanent record: written whole, with the
  // bytes of a longer record kept, or not at all.
  copy_record_into(record, contents);
  status = write_file(env.files, paths.last_user, contents,
                      NewFileAccess::kLikeExisting, Durability::kFlushed,
                      Failure::kFileNotOpened);
  if (!status.ok()) return status;
  reporter.status(
      {"Successfully updated LASTUS", last_user_infix(options), ".BBS\n\n"});
  return ok_status();
}

Status run_steps(std::span<const std::string_view> args, RunEnvironment& env,
                 TextShown out_shown) {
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
  Reporter reporter(env.out, env.clock, options.quiet, out_shown);
  switch (options.direction) {
    case ConvertDirection::kToExitInfo:
      return to_exit_info(options, paths, config, reporter, env);
    case ConvertDirection::kToLastUser:
      return to_last_user(options, paths, config, reporter, env);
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
  const Status status =
      run_steps(args, env, text_shown(env.out, env.environment));
  report_failure(status, env.err, text_shown(env.err, env.environment));
  return exit_status(status);
}

}  // namespace varnex
