#include "platform/process_signals.h"

#include <signal.h>
#include <unistd.h>

#include "platform/posix/files/temporary_files.h"

namespace varnex {
namespace temporary_files {

namespace {

// The signals the process itself raises by a fault, and abort()'s: they
// cannot wait, so they have a handler instead of being held.
constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE,
                           SIGTRAP, SIGSYS, SIGABRT};

// The signals held while a temporary file exists are all the others whose
// default action ends the process, the real-time ones included: every
// signal less the faults and these. SIGPIPE and SIGXFSZ are ignored, so
// that a failed write is reported; SIGKILL and SIGSTOP cannot be held; the
// rest do not end the process (a host with more such signals holds them
// too, for no longer).
constexpr int kNotHeld[] = {
    SIGPIPE, SIGXFSZ, SIGKILL, SIGSTOP, SIGCHLD,  SIGCONT,
    SIGTSTP, SIGTTIN, SIGTTOU, SIGURG,  SIGWINCH,
};

const sigset_t& held_signals() {
  // Made once, at the first hold.
  static const sigset_t set = [] {
    sigset_t made;
    ::sigfillset(&made);
    for (const int number : kFaults) ::sigdelset(&made, number);
    for (const int number : kNotHeld) ::sigdelset(&made, number);
    return made;
  }();
  return set;
}

// How many holds are taken, and the mask from before the first.
int holds = 0;
sigset_t before_holds;

}  // namespace

// The run has one thread, and the fault handler is the list's only other
// user, which the order of the list's changes keeps safe
// (posix/temporary_files.h): nothing to lock.
void host::lock() {}
void host::unlock() {}
void host::remove(int directory, const char* name) {
  ::unlinkat(directory, name, 0);
}

void hold_signals() {
  if (holds++ == 0) {
    ::sigprocmask(SIG_BLOCK, &held_signals(), &before_holds);
  }
}

void release_signals() {
  // A signal that came meanwhile is delivered here, before the call
  // returns, and ends the process by its default action.
  if (--holds == 0) ::sigprocmask(SIG_SETMASK, &before_holds, nullptr);
}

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

// Handles the fault `number`, unless the process was started ignoring it
// or a runtime already catches it (a sanitizer's SIGSEGV keeps its
// handler).
void handle(int number, const struct sigaction& handler) {
  // Installed at once, the old action read back and put back if need be:
  // one call for the usual case.
  struct sigaction before;
  if (::sigaction(number, &handler, &before) == 0 &&
      ((before.sa_flags & SA_SIGINFO) != 0 || before.sa_handler != SIG_DFL)) {
    ::sigaction(number, &before, nullptr);
  }
}

}  // namespace

void prepare_process_signals() {
  struct sigaction ignore = {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGPIPE, &ignore, nullptr);
  ::sigaction(SIGXFSZ, &ignore, nullptr);
  struct sigaction handler = {};
  handler.sa_handler = end_by_signal;
  // Nothing else runs meanwhile: neither a second fault's handler nor the
  // default action of a signal that would end the process before the
  // files are removed.
  ::sigfillset(&handler.sa_mask);
  for (const int number : temporary_files::kFaults) handle(number, handler);
}

}  // namespace varnex
