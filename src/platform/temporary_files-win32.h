// The temporary files a Windows run has open, in a fixed list that the
// console's control handler can walk: a run ended by Ctrl+C, Ctrl+Break or
// the closing of its console window removes them before the process ends.
//
// The handler runs on a thread of its own; the list is changed and walked
// under one lock.
#ifndef VARNEX_PLATFORM_TEMPORARY_FILES_WIN32_H_
#define VARNEX_PLATFORM_TEMPORARY_FILES_WIN32_H_

#include <cstddef>

namespace varnex::temporary_files {

// The most temporary files open at once; a run has one.
inline constexpr int kMaxOpen = 4;
// The longest path an entry holds, with its terminating zero.
inline constexpr std::size_t kMaxPath = 512;

// Records the file `path`. False when the list is full or the path too
// long.
bool add(const char* path);
// Drops the entry add() made.
void forget(const char* path);
// Removes every recorded file.
void remove_all();

}  // namespace varnex::temporary_files

#endif  // VARNEX_PLATFORM_TEMPORARY_FILES_WIN32_H_
