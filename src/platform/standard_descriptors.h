// The three standard descriptors, made safe before the run opens a file.
#ifndef VARNEX_PLATFORM_STANDARD_DESCRIPTORS_H_
#define VARNEX_PLATFORM_STANDARD_DESCRIPTORS_H_

namespace varnex {

// Called by main before anything else; a run in a test goes without it.
// On POSIX, each of descriptors 0, 1 and 2 that the process was started
// without is opened on /dev/null (on the root directory, read-only, where
// there is no /dev/null), as SQLite's os_unix.c keeps them off its files:
// a file opened later would otherwise take the lowest free number, a
// closed standard one, and a status line or message meant for that stream
// would be written into it, or a door started with the same descriptors
// would put its own there. On Windows nothing is done: a file opened by
// CreateFile never becomes a standard handle, and a missing standard
// handle already loses the text written to it.
void open_standard_descriptors();

}  // namespace varnex

#endif  // VARNEX_PLATFORM_STANDARD_DESCRIPTORS_H_
