// Windows has no SIGPIPE or SIGXFSZ: a write to a closed pipe or past a
// quota fails and is reported. Ctrl+C, Ctrl+Break and the closing of the
// console window remove the run's temporary files, then end the process as
// the console's default handler does.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/process_signals.h"
#include "platform/temporary_files-win32.h"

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

}  // namespace

void prepare_process_signals() { SetConsoleCtrlHandler(end_by_control, TRUE); }

}  // namespace varnex
