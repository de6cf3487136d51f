// Windows has no SIGPIPE or SIGXFSZ: a write to a closed pipe or past a
// quota fails and is reported. Every console event (Ctrl+C, Ctrl+Break,
// the closing of the console window, logoff, shutdown) removes the run's
// temporary files, then ends the process as the console's default handler
// does. So do the ends Windows lets a process see from inside: abort()
// (SIGABRT) and a crash (an exception nobody handles), which then go on
// as they would have. TerminateProcess cannot be caught.
#include "platform/process_signals.h"

#include <csignal>

#include "platform/win32/temporary_files.h"
#include "platform/win32/windows_api.h"

namespace varnex {
namespace temporary_files {
namespace {

// Taken by the main thread to change the list and by the control handler's
// thread to walk it.
SRWLOCK list_lock = SRWLOCK_INIT;

}  // namespace

void host::lock() { AcquireSRWLockExclusive(&list_lock); }
void host::unlock() { ReleaseSRWLockExclusive(&list_lock); }
void host::remove(int /*directory*/, const char* name) { DeleteFileA(name); }

}  // namespace temporary_files

namespace {

BOOL WINAPI end_by_control(DWORD /*event*/) {
  temporary_files::remove_all();
  return FALSE;  // the next handler, the default one, ends the process
}

LONG WINAPI end_by_crash(EXCEPTION_POINTERS* /*exception*/) {
  temporary_files::remove_all();
  return EXCEPTION_CONTINUE_SEARCH;  // the crash is reported as before
}

void end_by_abort(int /*number*/) {
  // abort() ends the process when this returns.
  temporary_files::remove_all();
}

}  // namespace

void prepare_process_signals() {
  SetConsoleCtrlHandler(end_by_control, TRUE);
  SetUnhandledExceptionFilter(end_by_crash);
  std::signal(SIGABRT, end_by_abort);
}

}  // namespace varnex
