#include "steps/session.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <utility>

#include "base/byte_image.h"
#include "dropfiles/exit_info.h"
#include "platform/file_io.h"
#include "steps/load.h"
#include "steps/reporter.h"
#include "steps/session_lock.h"
#include "steps/step_support.h"

namespace varnex {
namespace {

// The caller's name as EXITINFO.BBS holds it.
std::string_view exit_info_name(const LastUserRecord& record) {
  return lu_user_name(record).substr(0, exit_info::kUserNameMaxChars);
}

// The session file's bytes, from one opening: whose it is and what it
// holds are read from the same file. A file larger than any session is
// read no further than one byte past the largest.
Status read_session_file(FileSystem& files, const std::string& path,
                         bool* trusted, std::string* text) {
  InputFile file(files);
  FileFault fault = file.open(path);
  if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
  // On the stack and not cleared first: only the bytes read are kept.
  std::uint8_t bytes[kMaxSessionFileSize + 1];
  std::size_t got = 0;
  fault = files.owner_trusted(file.handle(), path, trusted);
  if (fault.ok() && *trusted) fault = file.read_at(0, bytes, &got);
  const FileFault closed = file.close();
  if (fault.ok()) fault = closed;
  if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
  text->assign(reinterpret_cast<const char*>(bytes), got);
  return ok_status();
}

// Writes `session` as the session file `path`, flushed to the disk with
// its directory when `durability` says so.
Status write_session(const DoorSession& session, const std::string& path,
                     Durability durability, Failure failure,
                     RunEnvironment& env) {
  const std::string text = render_session(session);
  return write_file(env.files, path, bytes_of(text), NewFileAccess::kOwnerOnly,
                    durability, failure, true);
}

// The session's task as its messages name it.
Status of_task(Failure failure, const FoundSession& found) {
  Status status = failed(failure, found.path);
  status.names = {std::to_string(found.session.task)};
  return status;
}

bool is_own_task(const FoundSession& found, const RunOptions& options) {
  return found.session.task == options.task_number;
}

}  // namespace

Status of_session(Failure failure, const FoundSession& found,
                  std::string path) {
  Status status = failed(failure, std::move(path));
  status.names = {found.session.caller, report_stamp(found.session.began)};
  return status;
}

std::string session_path(const RunPaths& paths) {
  return std::string(paths.directory).append(kSessionFileName);
}

Status find_session(FileSystem& files, const RunPaths& paths, bool ours,
                    FoundSession* found) {
  found->path = session_path(paths);
  found->kind = SessionKind::kNone;
  bool trusted = false;
  std::string text;
  Status status = read_session_file(files, found->path, &trusted, &text);
  if (!status.ok()) {
    // No file, or no directory to hold one: the drop files' own writes
    // say what is wrong with the directory.
    const FileError error = status.fault.error;
    if (error == FileError::kNoSuchFile || error == FileError::kNotDirectory) {
      return ok_status();
    }
    return status;
  }
  // Another account's file is as good as absent: it can neither hold the
  // directory nor steer what -o reads.
  if (!trusted) return ok_status();
  if (!ours) {
    bool locked = false;
    status = session_locked(files, paths, &locked);
    if (!status.ok()) return status;
    if (locked) return failed(Failure::kSessionInProgress, found->path);
  }
  found->kind = parse_session(text, &found->session) ? SessionKind::kSession
                                                     : SessionKind::kNotSession;
  return ok_status();
}

Status judge_session_for_exit_info(const FoundSession& found,
                                   const RunOptions& options,
                                   const RunPaths& paths, ByteSpan record_file,
                                   RunEnvironment& env) {
  switch (found.kind) {
    case SessionKind::kNone:
      return ok_status();
    case SessionKind::kNotSession:
      report_error(failed(Failure::kSessionReplaced, found.path), env);
      return ok_status();
    case SessionKind::kSession:
      break;
  }
  const DoorSession& session = found.session;
  if (session.carried_back == CarriedBack::kYes) return ok_status();
  if (!is_own_task(found, options)) {
    return of_task(Failure::kSessionOfAnotherNode, found);
  }
  if (session.carried_back == CarriedBack::kCarrying) {
    const CarriedRecord record = session.last_user == paths.last_user
                                     ? carried_record(session, record_file)
                                     : CarriedRecord::kNeither;
    switch (record) {
      case CarriedRecord::kBefore:
        // The door's changes are still to be carried: a new session would
        // lose them.
        return of_session(Failure::kSessionNotCarriedBack, found, found.path);
      case CarriedRecord::kAfter:
        report_error(
            of_session(Failure::kSessionCarriedNotEnded, found, found.path),
            env);
        return ok_status();
      case CarriedRecord::kNeither:
        report_error(
            of_session(Failure::kSessionCarriedUnknown, found, found.path),
            env);
        return ok_status();
    }
  }
  // The door, the BBS or the machine stopped before -o ran: its drop
  // files are replaced below, and the sysop learns that a session was lost.
  Status warning = failed(Failure::kSessionNeverCarriedBack, found.path);
  warning.names = {report_stamp(session.began)};
  report_error(warning, env);
  return ok_status();
}

Status take_session_and_record(const RunOptions& options, const RunPaths& paths,
                               RunEnvironment& env, FoundSession* found,
                               LastUserRecord* record) {
  Status status = find_session(env.files, paths, false, found);
  if (!status.ok()) return status;
  // A session that is not being carried back is judged before the record
  // is read, so that another node's stops the run whatever the record.
  const bool carrying = found->kind == SessionKind::kSession &&
                        found->session.carried_back == CarriedBack::kCarrying;
  if (!carrying) {
    status = judge_session_for_exit_info(*found, options, paths, {}, env);
    if (!status.ok()) return status;
  }
  LastUserFile last_user;
  status = load_last_user_file(env.files, paths.last_user, &last_user);
  if (!status.ok()) return status;
  if (carrying) {
    status = judge_session_for_exit_info(*found, options, paths,
                                         last_user.bytes(), env);
    if (!status.ok()) return status;
  }
  *record = last_user_from(last_user.bytes());
  return ok_status();
}

Status judge_session_for_last_user(const FoundSession& found,
                                   const RunOptions& options) {
  switch (found.kind) {
    case SessionKind::kNone:
      return ok_status();
    case SessionKind::kNotSession:
      return failed(Failure::kNotASession, found.path);
    case SessionKind::kSession:
      break;
  }
  if (found.session.carried_back == CarriedBack::kYes) {
    return failed(Failure::kAlreadyCarriedBack, found.path);
  }
  if (!is_own_task(found, options)) {
    return of_task(Failure::kSessionOfAnotherTask, found);
  }
  return ok_status();
}

Status check_session_record(const FoundSession& found, const RunPaths& paths,
                            const LastUserRecord& record) {
  if (found.kind != SessionKind::kSession) return ok_status();
  if (found.session.last_user != paths.last_user ||
      !same_ignoring_case(found.session.caller, exit_info_name(record))) {
    return failed(Failure::kRecordChanged, paths.last_user);
  }
  return ok_status();
}

CarriedRecord carried_record(const DoorSession& session, ByteSpan record_file) {
  const RecordIdentity now = identity_of(record_file);
  // A door that changed nothing leaves the two the same: its session needs
  // only its clean-up.
  if (now == session.record_after) return CarriedRecord::kAfter;
  if (now == session.record_before) return CarriedRecord::kBefore;
  return CarriedRecord::kNeither;
}

Status begin_carrying(const CleanUp& clean_up,
                      const RecordIdentity& record_before,
                      const RecordIdentity& record_after, RunEnvironment& env,
                      FoundSession* found) {
  DoorSession& session = found->session;
  session.carried_back = CarriedBack::kCarrying;
  session.record_before = record_before;
  session.record_after = record_after;
  session.removing = clean_up.removing;
  session.left = clean_up.left;
  return write_session(session, found->path, Durability::kFlushed,
                       Failure::kCarryingNotBegun, env);
}

void take_session_drop_files(const FoundSession& found, RunPaths* paths) {
  if (found.kind != SessionKind::kSession) return;
  paths->drop_files = found.session.chosen;
}

Status remove_stale_drop_files(const FoundSession& found, const RunPaths& paths,
                               RunEnvironment& env) {
  if (found.kind != SessionKind::kSession) return ok_status();
  // A session whose carrying back was cut short still names what its
  // clean-up was to remove.
  std::vector<std::string> names = found.session.drop_files;
  if (found.session.carried_back == CarriedBack::kCarrying) {
    names.insert(names.end(), found.session.removing.begin(),
                 found.session.removing.end());
  }
  std::string path;
  for (const std::string& name : names) {
    const bool written_again = std::any_of(
        paths.drop_files.begin(), paths.drop_files.end(),
        [&name](const ChosenDropFile& file) { return file.name == name; });
    if (written_again) continue;
    path.assign(paths.directory).append(name);
    const FileFault fault = env.files.remove(path);
    if (!fault.ok()) return failed(Failure::kNotRemoved, path, fault);
  }
  return ok_status();
}

Status write_new_session(const RunOptions& options, const RunPaths& paths,
                         const LastUserRecord& record, RunEnvironment& env) {
  DoorSession session;
  session.task = options.task_number;
  session.last_user = paths.last_user;
  session.caller = std::string(exit_info_name(record));
  session.began = env.clock.now();
  for (const ChosenDropFile& file : paths.drop_files) {
    session.drop_files.push_back(file.name);
  }
  std::vector<std::vector<NamedFile>> variants;
  const FileFault fault = env.files.case_variants(
      std::string(paths.directory), session.drop_files, &variants);
  if (!fault.ok()) {
    return failed(Failure::kDropFileNotCreated, session_path(paths), fault);
  }
  for (const std::vector<NamedFile>& beside : variants) {
    session.variants.insert(session.variants.end(), beside.begin(),
                            beside.end());
  }
  return write_session(session, session_path(paths), Durability::kWhole,
                       Failure::kDropFileNotCreated, env);
}

Status end_session(const FoundSession& found,
                   const std::vector<std::string>& stayed,
                   RunEnvironment& env) {
  if (found.kind != SessionKind::kSession) return ok_status();
  if (stayed.empty()) {
    const FileFault fault = env.files.remove(found.path);
    if (!fault.ok()) return failed(Failure::kNotRemoved, found.path, fault);
    return ok_status();
  }
  // Every file that stays, with the password perhaps, stays named by a
  // session, which no later -o carries back again.
  DoorSession session = found.session;
  session.carried_back = CarriedBack::kYes;
  session.removing.clear();
  session.left = stayed;
  return write_session(session, found.path, Durability::kWhole,
                       Failure::kSessionNotEnded, env);
}

}  // namespace varnex
