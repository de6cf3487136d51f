// The Win32 calls of the Windows file layer, through one table that a test
// may change: every failure exit of the layer can then be forced by making
// one call fail, as the POSIX side does (posix/system_calls.h).
//
// The entries start as the system's own functions; a replacement reports
// its failure as they do, through SetLastError and the return value.
#ifndef VARNEX_PLATFORM_WIN32_SYSTEM_CALLS_H_
#define VARNEX_PLATFORM_WIN32_SYSTEM_CALLS_H_

#include "platform/win32/windows_api.h"
// After windows.h, which it needs.
#include <aclapi.h>

#include "platform/owned.h"

namespace varnex {

struct Win32Calls {
  HANDLE(WINAPI* CreateFileA)
  (LPCSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
   DWORD disposition, DWORD flags, HANDLE template_file);
  BOOL(WINAPI* ReadFile)
  (HANDLE file, LPVOID buffer, DWORD size, LPDWORD got, LPOVERLAPPED at);
  BOOL(WINAPI* WriteFile)
  (HANDLE file, LPCVOID data, DWORD size, LPDWORD put, LPOVERLAPPED at);
  BOOL(WINAPI* FlushFileBuffers)(HANDLE file);
  BOOL(WINAPI* CloseHandle)(HANDLE handle);
  DWORD(WINAPI* GetFileType)(HANDLE file);
  BOOL(WINAPI* GetFileInformationByHandle)
  (HANDLE file, LPBY_HANDLE_FILE_INFORMATION info);
  BOOL(WINAPI* DeviceIoControl)
  (HANDLE device, DWORD code, LPVOID in, DWORD in_size, LPVOID out,
   DWORD out_size, LPDWORD got, LPOVERLAPPED at);
  BOOL(WINAPI* MoveFileExA)(LPCSTR from, LPCSTR to, DWORD flags);
  BOOL(WINAPI* DeleteFileA)(LPCSTR path);
  DWORD(WINAPI* GetSecurityInfo)
  (HANDLE handle, SE_OBJECT_TYPE type, SECURITY_INFORMATION wanted, PSID* owner,
   PSID* group, PACL* dacl, PACL* sacl, PSECURITY_DESCRIPTOR* descriptor);
};

// The table the layer calls through.
Win32Calls& win32_calls();
// The system's own functions, for a test's replacement entries to end in.
const Win32Calls& host_win32_calls();

// A file handle of the layer, closed through the table when it goes out of
// scope.
struct HandleTraits {
  using Value = HANDLE;
  static inline const HANDLE kNone = INVALID_HANDLE_VALUE;
  static void close(HANDLE handle) { win32_calls().CloseHandle(handle); }
};
using UniqueHandle = Owned<HandleTraits>;

}  // namespace varnex

#endif  // VARNEX_PLATFORM_WIN32_SYSTEM_CALLS_H_
