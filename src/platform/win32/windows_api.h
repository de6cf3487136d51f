// The Win32 API as the Windows side includes it: the lean headers, and no
// min and max macros to break the standard library's.
#ifndef VARNEX_PLATFORM_WIN32_WINDOWS_API_H_
#define VARNEX_PLATFORM_WIN32_WINDOWS_API_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#endif  // VARNEX_PLATFORM_WIN32_WINDOWS_API_H_
