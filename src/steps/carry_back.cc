#include "steps/carry_back.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_image.h"
#include "convert/door_changes.h"
#include "convert/make_caller.h"
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "platform/file_io.h"
#include "steps/door_rewrites.h"
#include "steps/load.h"
#include "steps/reporter.h"
#include "steps/session.h"
#include "steps/step_support.h"

namespace varnex {
namespace {

namespace lu = last_user;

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

// What the clean-up after the record's write does with the drop files of
// the run: left in the directory, the next -o (or a door run for the next
// caller) would take them for its own. EXITINFO.BBS goes first, so that a
// second -o finds nothing to carry back. A file that was not read back
// stays, and so does every file but those the door removed under -k; the
// listed files whose place a door's rewrite took go with it, and the
// rewrites that were not read stay.
CleanUp plan_clean_up(const RunPaths& paths, const DoorRewrites& rewrites,
                      const std::vector<const ChosenDropFile*>& not_read_back,
                      const std::vector<const ChosenDropFile*>& gone,
                      bool keep) {
  const auto among = [](const std::vector<const ChosenDropFile*>& files,
                        const ChosenDropFile& file) {
    return std::find(files.begin(), files.end(), &file) != files.end();
  };
  CleanUp clean_up;
  clean_up.left = rewrites.left;
  for (const ChosenDropFile& file : paths.drop_files) {
    if (keep ? !among(gone, file) : among(not_read_back, file)) {
      clean_up.left.push_back(file.name);
    } else if (!keep) {
      clean_up.removing.push_back(file.name);
    }
  }
  std::vector<std::string>& replaced = keep ? clean_up.left : clean_up.removing;
  replaced.insert(replaced.end(), rewrites.replaced.begin(),
                  rewrites.replaced.end());
  return clean_up;
}

// Removes the files `clean_up` removes, never the links to them; false
// when one could not be removed (each such is told).
bool clean_up_drop_files(const RunPaths& paths, const CleanUp& clean_up,
                         RunEnvironment& env) {
  bool removed_all = true;
  std::string path;
  for (const std::string& name : clean_up.removing) {
    path.assign(paths.directory).append(name);
    const FileFault fault = env.files.remove(path);
    if (!fault.ok()) {
      report_error(failed(Failure::kNotRemoved, path, fault), env);
      removed_all = false;
    }
  }
  return removed_all;
}

// Ends a session whose record holds the door's changes: the clean-up, then
// the session. A file that could not be removed keeps the session as it
// is, being carried back, so that the next -o finishes the clean-up; the
// run ends with kWarned.
Status finish_session(const RunPaths& paths, const FoundSession& found,
                      const CleanUp& clean_up, RunEnvironment& env) {
  if (!clean_up_drop_files(paths, clean_up, env)) {
    return failed(Failure::kWarned);
  }
  return end_session(found, clean_up.left, env);
}

// -o on a session that an earlier -o was carrying back when it stopped,
// its record as that -o wrote it: only its clean-up is left to do.
Status finish_carried_session(const RunPaths& paths, const FoundSession& found,
                              RunEnvironment& env) {
  // The sysop learns that the session's carrying back was cut short.
  report_error(of_session(Failure::kSessionFinished, found, found.path), env);
  const CleanUp clean_up = {found.session.removing, found.session.left};
  return finish_session(paths, found, clean_up, env);
}

}  // namespace

Status to_last_user(const RunOptions& options, const RunPaths& run_paths,
                    const PrmConfig& config, Reporter& reporter,
                    RunEnvironment& env, bool session_ours) {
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
  const bool in_session = found.kind == SessionKind::kSession;
  // An earlier -o that stopped after it marked the session: the record at
  // the session's path says whether it wrote the door's changes, which are
  // never carried twice.
  if (in_session && found.session.carried_back == CarriedBack::kCarrying &&
      found.session.last_user == paths.last_user) {
    switch (carried_record(found.session, contents.bytes())) {
      case CarriedRecord::kAfter:
        return finish_carried_session(paths, found, env);
      case CarriedRecord::kNeither:
        return of_session(Failure::kRecordNotAsCarried, found, paths.last_user);
      case CarriedRecord::kBefore:
        break;  // not written: carried as if for the first time
    }
  }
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
  status = check_caller(changes, record, path, in_session);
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
  const CleanUp clean_up = plan_clean_up(paths, rewrites, not_read_back, gone,
                                         options.keep_drop_files);
  // The record as it is and as it will be, with the bytes of a longer
  // record kept: the session names both before the record is written, so
  // that a run stopped at any point leaves a state the next one knows.
  const RecordIdentity before = identity_of(contents.bytes());
  copy_record_into(record, contents.bytes());
  if (in_session) {
    status = begin_carrying(clean_up, before, identity_of(contents.bytes()),
                            env, &found);
    if (!status.ok()) return status;
  }
  // The file is the caller's permanent record: written whole, or not at
  // all, and on the disk before the clean-up.
  status = write_file(env.files, paths.last_user, contents.bytes(),
                      NewFileAccess::kLikeExisting, Durability::kFlushed,
                      Failure::kFileNotOpened);
  if (!status.ok()) return status;
  report_stored(record, minutes_left, config, options, reporter);
  reporter.status(
      {"Successfully updated LASTUS", last_user_infix(options), ".BBS\n\n"});
  const bool warned =
      !not_read_back.empty() || !gone.empty() || !rewrites.left.empty();
  status = finish_session(paths, found, clean_up, env);
  if (!status.ok()) return status;
  return warned ? failed(Failure::kWarned) : ok_status();
}

}  // namespace varnex
