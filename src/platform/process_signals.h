// How the process meets the signals a run can get from its surroundings.
#ifndef VARNEX_PLATFORM_PROCESS_SIGNALS_H_
#define VARNEX_PLATFORM_PROCESS_SIGNALS_H_

namespace varnex {

// Called first by main; a run in a test goes without it. On POSIX:
// - SIGPIPE is ignored: a status line that cannot reach its reader is lost,
//   it does not end the run;
// - SIGXFSZ is ignored: a write past the file-size limit fails and is
//   reported like any other;
// - SIGINT, SIGTERM and SIGHUP remove the run's temporary files, then end
//   the process by the same signal (one the process was started ignoring
//   stays ignored, as under nohup).
void prepare_process_signals();

}  // namespace varnex

#endif  // VARNEX_PLATFORM_PROCESS_SIGNALS_H_
