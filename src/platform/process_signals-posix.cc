#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/process_signals.h"
#include "platform/temporary_files-posix.h"

namespace varnex {
namespace temporary_files {

// The run has one thread, and the handler is the list's only other user,
// which the order of the list's changes keeps safe (temporary_files-posix.h):
// nothing to lock.
void host::lock() {}
void host::unlock() {}
void host::remove(int directory, const char* name) {
  ::unlinkat(directory, name, 0);
}

void handled_signals(sigset_t* set) {
  ::sigemptyset(set);
  for (const int number : kHandled) ::sigaddset(set, number);
}

SignalsHeld::SignalsHeld() {
  sigset_t held;
  handled_signals(&held);
  ::sigprocmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &before_, nullptr); }

}  // namespace temporary_files

namespace {

void end_by_signal(int number) {
  temporary_files::remove_all();
  // The default action ends the process with the status of this signal;
  // it is blocked while its handler runs, so it is let through here.
  ::signal(number, SIG_DFL);
  ::raise(number);
  sigset_t just_this;
  ::sigemptyset(&just_this);
  ::sigaddset(&just_this, number);
  ::sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
  ::_exit(128 + number);  // not reached
}

}  // namespace

void prepare_process_signals() {
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  struct sigaction handler = {};
  handler.sa_handler = end_by_signal;
  // One handler at a time: a second signal waits until the first has
  // removed the files and ended the process.
  temporary_files::handled_signals(&handler.sa_mask);
  for (const int number : temporary_files::kHandled) {
    // Installed at once, the old action read back: a signal the process
    // was started ignoring (under nohup) is ignored again.
    struct sigaction before;
    if (::sigaction(number, &handler, &before) == 0 &&
        before.sa_handler == SIG_IGN) {
      ::sigaction(number, &before, nullptr);
    }
  }
}

}  // namespace varnex
