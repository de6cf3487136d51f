// Windows has no SIGPIPE or SIGXFSZ: a write to a closed pipe or past a
// quota fails and is reported. Ctrl+C, Ctrl+Break and the closing of the
// console window remove the run's temporary files, then end the process as
// the console's default handler does.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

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

}  // namespace

void prepare_process_signals() { SetConsoleCtrlHandler(end_by_control, TRUE); }

}  // namespace varnex
