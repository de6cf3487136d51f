// The POSIX side of the temporary files' list (temporary_files.h): a signal
// handler walks it. A file is created and listed while SignalsHeld keeps
// the handled signals back, so a handler never meets a file that is there
// but not listed. An entry leaves the list only once its name is gone from
// the directory (renamed, or removed), so a handler that runs before that
// removes the file or finds the name gone; that step needs no holding. An
// entry is made whole before it counts and stops counting first, so a
// handler never sees one half made. The list's lock is therefore nothing
// of its own.
#ifndef VARNEX_PLATFORM_TEMPORARY_FILES_POSIX_H_
#define VARNEX_PLATFORM_TEMPORARY_FILES_POSIX_H_

#include <signal.h>

#include "platform/temporary_files.h"

namespace varnex::temporary_files {

// Keeps the handled signals (below) pending for its lifetime.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t before_;
};

// The signals whose handler removes the temporary files: every signal
// whose default action ends the process, but SIGPIPE and SIGXFSZ (ignored,
// so that a failed write is reported) and SIGKILL (which cannot be caught).
const sigset_t& handled_signals();

}  // namespace varnex::temporary_files

#endif  // VARNEX_PLATFORM_TEMPORARY_FILES_POSIX_H_
