// How the process meets the signals a run can get from its surroundings.
#ifndef VARNEX_PLATFORM_PROCESS_SIGNALS_H_
#define VARNEX_PLATFORM_PROCESS_SIGNALS_H_

namespace varnex {

// Called first by main; a run in a test goes without it. On POSIX:
// - SIGPIPE is ignored: a status line that cannot reach its reader is lost,
//   it does not end the run;
// - SIGXFSZ is ignored: a write past the file-size limit fails and is
//   reported like any other;
// - a fault (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS) or SIGABRT
//   removes the run's temporary files, then ends the process by the same
//   signal, core dump included. One the process was started ignoring stays
//   ignored, as under nohup; one that already has a handler (a
//   sanitizer's) keeps it.
// Every other signal whose default action ends the process (SIGINT,
// SIGTERM, SIGHUP, SIGQUIT, SIGALRM, SIGUSR1, the real-time signals, ...)
// needs no handler: the file layer holds it while a temporary file exists
// (posix/temporary_files.h), so it ends the process by its default action
// once that file is in place or removed.
void prepare_process_signals();

}  // namespace varnex

#endif  // VARNEX_PLATFORM_PROCESS_SIGNALS_H_
