// The lock of a door session that runs: VARNEX.LCK beside the session
// file, an empty file that -r makes the first time and never replaces,
// held locked while the door runs and until its -o has ended the session,
// so that the session file can be replaced while the lock holds.
#ifndef VARNEX_STEPS_SESSION_LOCK_H_
#define VARNEX_STEPS_SESSION_LOCK_H_

#include <string>

#include "base/status.h"
#include "platform/file_system.h"
#include "steps/run_environment.h"
#include "steps/run_paths.h"

namespace varnex {

std::string session_lock_path(const RunPaths& paths);

// -r: takes the session's lock (kFileNotOpened when it cannot be taken: a
// lock file of an account that is not trusted is refused); `lock` is let
// go by env.files.unlock_session.
Status lock_session(const RunPaths& paths, RunEnvironment& env,
                    FileSystem::Handle* lock);

// Whether a door session that runs holds the lock of the run's drop
// directory. No lock file, or one of an account that is not trusted,
// holds nothing; kFileNotOpened when one cannot be looked at.
Status session_locked(FileSystem& files, const RunPaths& paths, bool* locked);

}  // namespace varnex

#endif  // VARNEX_STEPS_SESSION_LOCK_H_
