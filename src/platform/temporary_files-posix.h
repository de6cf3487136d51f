// The temporary files a POSIX run has open, in a fixed list that a signal
// handler can walk: a run cut short by a signal removes them before the
// process ends.
//
// The list is changed only while SignalsHeld keeps the handled signals
// back, so a handler never sees an entry half made, and a rename and the
// entry's removal happen as one step for it.
#ifndef VARNEX_PLATFORM_TEMPORARY_FILES_POSIX_H_
#define VARNEX_PLATFORM_TEMPORARY_FILES_POSIX_H_

#include <signal.h>

#include <cstddef>

namespace varnex::temporary_files {

// The most temporary files open at once; a run has one.
inline constexpr int kMaxOpen = 4;
// The longest name an entry holds, with its terminating zero.
inline constexpr std::size_t kMaxName = 256;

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

// Records the file `name` in the directory open as `directory_fd`. False
// when the list is full or the name too long. Call with signals held.
bool add(int directory_fd, const char* name);
// Drops the entry add() made. Call with signals held.
void forget(int directory_fd, const char* name);
// Removes every recorded file. Safe in a signal handler: no allocation, no
// lock, only unlinkat.
void remove_all();

// The signals whose handler removes the temporary files: every signal
// whose default action ends the process, but SIGPIPE and SIGXFSZ (ignored,
// so that a failed write is reported) and SIGKILL (which cannot be caught).
void handled_signals(sigset_t* set);

}  // namespace varnex::temporary_files

#endif  // VARNEX_PLATFORM_TEMPORARY_FILES_POSIX_H_
