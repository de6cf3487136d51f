/*
 * Holds the system's functions in a constant table, and a changeable copy that callers reach by
 * reference.
 */
#include "platform/win32/system_calls.h"

namespace varnex {
namespace {

const Win32Calls kHost = {
    ::CreateFileA,
    ::ReadFile,
    ::WriteFile,
    ::FlushFileBuffers,
    ::CloseHandle,
    ::GetFileType,
    ::GetFileInformationByHandle,
    ::DeviceIoControl,
    ::MoveFileExA,
    ::DeleteFileA,
    ::GetSecurityInfo,
};

// A copy, so changing an entry leaves kHost intact.
Win32Calls calls = kHost;

}  // namespace

Win32Calls& win32_calls() { return calls; }

const Win32Calls& host_win32_calls() { return kHost; }

}  // namespace varnex
