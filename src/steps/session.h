// The door session of a drop directory, as a run takes it: -i judges the
// session it finds before it writes anything and writes its own after the
// last drop file; -o takes its drop files from the session, checks that
// the record is still the session's, and ends the session once the
// record is written.
#ifndef VARNEX_STEPS_SESSION_H_
#define VARNEX_STEPS_SESSION_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "maximus/last_user_record.h"
#include "options/command_line.h"
#include "steps/run_environment.h"
#include "steps/run_paths.h"
#include "steps/session_file.h"

namespace varnex {

// What the drop directory held under the session file's name.
enum class SessionKind {
  kNone,        // nothing, or a file of an account that is not trusted
  kNotSession,  // a file that is not a session
  kSession,
};

struct FoundSession {
  std::string path;  // the session file's path in the drop directory
  SessionKind kind = SessionKind::kNone;
  DoorSession session;  // when kind is kSession
};

// Reads the session file of the run's drop directory. kFileNotOpened when
// one is there but cannot be read; kSessionInProgress when a door session
// that runs holds it, unless `ours` (the lock is this run's own).
Status find_session(FileSystem& files, const RunPaths& paths, bool ours,
                    FoundSession* found);

// The session file's path in the run's drop directory.
std::string session_path(const RunPaths& paths);

// -i: whether it may replace what `found` holds. Another task's session
// that was not carried back stops the run; a session of its own task that
// was never carried back, and a file that is not a session, are warned
// about on the error stream and replaced. A session of its own task that
// -o was carrying back is judged against the record `record_file`, the
// last-user file at `paths.last_user`: with the door's changes in it, the
// session is warned about and replaced (its clean-up is finished); with
// the record as it was before them, the run stops (a later -o carries
// them); with neither, the session is warned about and replaced.
Status judge_session_for_exit_info(const FoundSession& found,
                                   const RunOptions& options,
                                   const RunPaths& paths, ByteSpan record_file,
                                   RunEnvironment& env);

// -i (and -e, which reads as -i): the drop directory's session judged as
// -i judges it, then the record taken only as -o would take it back, so
// that a door never runs for a caller whose record is not there whole.
Status take_session_and_record(const RunOptions& options, const RunPaths& paths,
                               RunEnvironment& env, FoundSession* found,
                               LastUserRecord* record);

// -o: whether it may carry back what `found` holds: a file that is not a
// session, a session carried back already, and another task's session
// stop the run.
Status judge_session_for_last_user(const FoundSession& found,
                                   const RunOptions& options);

// -o: whether the record at `paths.last_user`, as now read, is still the
// one the session began with: the path -i built and the caller's name.
Status check_session_record(const FoundSession& found, const RunPaths& paths,
                            const LastUserRecord& record);

// Where the last-user file stands against a session that -o was carrying
// back.
enum class CarriedRecord {
  kBefore,   // as before the door's changes: they are still to be carried
  kAfter,    // as -o wrote it: the changes are in it
  kNeither,  // changed since: whether they are in it cannot be told
};
CarriedRecord carried_record(const DoorSession& session, ByteSpan record_file);

// The clean-up after the record's write: the files it removes and those
// that stay, by name in the drop directory.
struct CleanUp {
  std::vector<std::string> removing;
  std::vector<std::string> left;
};

// -o with a session, before the record is written: marks the session as
// being carried back, with the record before and after and the clean-up,
// flushed to the disk with its directory. kCarryingNotBegun when it cannot
// be written: then nothing is.
Status begin_carrying(const CleanUp& clean_up,
                      const RecordIdentity& record_before,
                      const RecordIdentity& record_after, RunEnvironment& env,
                      FoundSession* found);

// A message about the file `path` that names the session's caller and
// when the session began.
Status of_session(Failure failure, const FoundSession& found, std::string path);

// -o with a session: the drop files it lists, in place of those of -f.
// The reader found what they stand for.
void take_session_drop_files(const FoundSession& found, RunPaths* paths);

// -i replacing a session: removes the drop files that session listed and
// this run does not write, so that no earlier caller's file stays.
// kNotRemoved, before anything is written, when one cannot be removed.
Status remove_stale_drop_files(const FoundSession& found, const RunPaths& paths,
                               RunEnvironment& env);

// -i, after every drop file: the session of this run, whole or not at all
// (kDropFileNotCreated, or its old-file failure, when it cannot be
// written).
Status write_new_session(const RunOptions& options, const RunPaths& paths,
                         const LastUserRecord& record, RunEnvironment& env);

// -o, once the record is written and the clean-up done: removes the
// session file, or, when `stayed` names drop files left in the directory
// (or with -k, which leaves them all), marks the session carried back and
// names them. A session left as it was (kNotRemoved, kSessionNotEnded)
// still says it was being carried back, and the next -o ends it.
Status end_session(const FoundSession& found,
                   const std::vector<std::string>& stayed, RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_STEPS_SESSION_H_
