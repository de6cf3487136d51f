// The POSIX side of the temporary files' list (temporary_files.h): a signal
// handler walks it, so it is changed only while SignalsHeld keeps the
// handled signals back. A handler then never sees an entry half made, and
// a rename and the entry's removal happen as one step for it. The list's
// lock is therefore nothing of its own: callers hold the signals.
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
