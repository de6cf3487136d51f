// Why a Win32 call failed, in the words that are the same on every host.
#ifndef VARNEX_PLATFORM_WIN32_FAULTS_H_
#define VARNEX_PLATFORM_WIN32_FAULTS_H_

#include "platform/file_fault.h"
#include "platform/win32/windows_api.h"

namespace varnex {

// The fault for the Win32 error `error` (GetLastError()).
FileFault fault_from_error(DWORD error);

// The fault of the Win32 call that just failed: GetLastError()'s, read at
// once.
FileFault last_error_fault();

}  // namespace varnex

#endif  // VARNEX_PLATFORM_WIN32_FAULTS_H_
