// Windows has no SIGPIPE or SIGXFSZ: a write to a closed pipe or past a
// quota fails and is reported. Every console event (Ctrl+C, Ctrl+Break,
// the closing of the console window, logoff, shutdown) removes the run's
// temporary files, then ends the process as the console's default handler
// does. So do the ends Windows lets a process see from inside: abort()
// (SIGABRT) and a crash (an exception nobody handles), which then go on
// as they would have. TerminateProcess cannot be caught.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <csignal>
#include <cstring>

#include "platform/process_signals.h"
#include "platform/temporary_files-win32.h"

namespace varnex {
namespace temporary_files {
namespace {

struct Entry {
  bool used;
  char path[kMaxPath];
};

Entry entries[kMaxOpen];

// Taken by the main thread to change the list and by the control handler's
// thread to walk it.
SRWLOCK lock = SRWLOCK_INIT;

}  // namespace

bool add(const char* path) {
  const std::size_t length = std::strlen(path);
  if (length >= kMaxPath) return false;
  AcquireSRWLockExclusive(&lock);
  bool added = false;
  for (Entry& entry : entries) {
    if (entry.used) continue;
    std::memcpy(entry.path, path, length + 1);
    entry.used = true;
    added = true;
    break;
  }
  ReleaseSRWLockExclusive(&lock);
  return added;
}

void forget(const char* path) {
  AcquireSRWLockExclusive(&lock);
  for (Entry& entry : entries) {
    if (entry.used && std::strcmp(entry.path, path) == 0) {
      entry.used = false;
      break;
    }
  }
  ReleaseSRWLockExclusive(&lock);
}

void remove_all() {
  AcquireSRWLockExclusive(&lock);
  for (Entry& entry : entries) {
    if (!entry.used) continue;
    DeleteFileA(entry.path);
    entry.used = false;
  }
  ReleaseSRWLockExclusive(&lock);
}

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
