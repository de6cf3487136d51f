// Writing a whole buffer to a Win32 handle, for files, streams and the
// console alike.
#ifndef VARNEX_PLATFORM_WIN32_WRITE_ALL_H_
#define VARNEX_PLATFORM_WIN32_WRITE_ALL_H_

#include <cstddef>

#include "platform/win32/windows_api.h"

namespace varnex {

// Writes all `size` bytes of `data` to `handle` with WriteFile, in pieces
// whose count fits its DWORD, going on after a write that took only part of
// them. False when a write fails (GetLastError says why) or takes nothing.
bool write_all(HANDLE handle, const void* data, std::size_t size);

// The same with WriteConsoleA, for a console screen, in pieces of at most
// 64 KiB: the console of older Windows takes no larger write.
bool write_all_to_console(HANDLE screen, const char* data, std::size_t size);

// Writes the UTF-8 text `data` to a console screen as its characters, with
// WriteConsoleW; a byte that is no UTF-8 shows as U+FFFD.
bool write_utf8_to_console(HANDLE screen, const char* data, std::size_t size);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_WIN32_WRITE_ALL_H_
