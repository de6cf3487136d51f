// The temporary files a run has open, in a fixed list that the code ending
// a run early (a POSIX signal handler, a Windows console control handler)
// can walk without allocating or locking a heap: a run cut short removes
// them before the process ends.
//
// An entry is a name in a directory held open (POSIX) or, with directory
// -1, a whole path (Windows). The host keeps the list to one user at a time
// (see posix/temporary_files.h and win32/temporary_files.h); the list is the
// same for both.
#ifndef VARNEX_PLATFORM_TEMPORARY_FILES_H_
#define VARNEX_PLATFORM_TEMPORARY_FILES_H_

#include <cstddef>

namespace varnex::temporary_files {

// The most temporary files open at once; a run has one.
inline constexpr int kMaxOpen = 4;
// The longest name an entry holds, with its terminating zero.
inline constexpr std::size_t kMaxName = 512;

// Records the file `name` in `directory`. False when the list is full or the
// name too long.
bool add(int directory, const char* name);
// Drops the entry add() made. False when there was none.
bool forget(int directory, const char* name);
// Removes every recorded file and empties the list.
void remove_all();

// What each host gives the list.
namespace host {
// Keeps the list to the caller until unlock().
void lock();
void unlock();
// Removes one recorded file; called with the list locked.
void remove(int directory, const char* name);
}  // namespace host

}  // namespace varnex::temporary_files

#endif  // VARNEX_PLATFORM_TEMPORARY_FILES_H_
