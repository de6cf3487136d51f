// Why a Win32 call failed, in the words that are the same on every host.
#ifndef VARNEX_PLATFORM_WIN32_FAULTS_H_
#define VARNEX_PLATFORM_WIN32_FAULTS_H_

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include "platform/file_fault.h"

namespace varnex {

// The fault for the Win32 error `error` (GetLastError()).
FileFault fault_from_error(DWORD error);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_WIN32_FAULTS_H_
