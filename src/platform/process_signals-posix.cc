#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include "platform/process_signals.h"
#include "platform/temporary_files-posix.h"

namespace varnex {
namespace temporary_files {

namespace {

// Every signal whose default action ends the process, SIGPIPE, SIGXFSZ
// and SIGKILL aside. Faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP,
// SIGSYS) and SIGABRT are among them: a run that crashes removes its
// temporary file too, then dumps core by the same signal as it would have.
// The real-time signals are added at run time (SIGRTMIN is no constant).
constexpr int kEnding[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP,   SIGABRT,
    SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV, SIGUSR2,   SIGALRM,
    SIGTERM,   SIGXCPU, SIGSYS,  SIGPROF, SIGVTALRM,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGEMT
    SIGEMT,
#endif
#ifdef SIGLOST
    SIGLOST,
#endif
};

}  // namespace

// The run has one thread, and the handler is the list's only other user,
// which the order of the list's changes keeps safe (temporary_files-posix.h):
// nothing to lock.
void host::lock() {}
void host::unlock() {}
void host::remove(int directory, const char* name) {
  ::unlinkat(directory, name, 0);
}

const sigset_t& handled_signals() {
  // Made once: every write holds these signals, and a run writes often.
  static const sigset_t set = [] {
    sigset_t made;
    ::sigemptyset(&made);
    for (const int number : kEnding) ::sigaddset(&made, number);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    const int last = SIGRTMAX;
    for (int number = SIGRTMIN; number <= last; ++number) {
      ::sigaddset(&made, number);
    }
#endif
    return made;
  }();
  return set;
}

SignalsHeld::SignalsHeld() {
  ::sigprocmask(SIG_BLOCK, &handled_signals(), &before_);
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

// Handles `number` as every ending signal is handled, unless the process
// was started ignoring it (under nohup: it stays ignored) or a runtime
// already catches it (a sanitizer's SIGSEGV keeps its handler).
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
  ::signal(SIGPIPE, SIG_IGN);
  ::signal(SIGXFSZ, SIG_IGN);
  struct sigaction handler = {};
  handler.sa_handler = end_by_signal;
  // One handler at a time: a second signal waits until the first has
  // removed the files and ended the process.
  handler.sa_mask = temporary_files::handled_signals();
  for (const int number : temporary_files::kEnding) handle(number, handler);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
  const int last = SIGRTMAX;
  for (int number = SIGRTMIN; number <= last; ++number) {
    handle(number, handler);
  }
#endif
}

}  // namespace varnex
