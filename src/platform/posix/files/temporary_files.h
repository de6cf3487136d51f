// The POSIX side of the temporary files' list (temporary_files.h).
//
// A temporary file lives from just before it is made until its name is
// gone from its directory. For all that time the signals that can wait
// are held: every signal whose default action ends the process, but the
// faults below, SIGPIPE and SIGXFSZ (ignored, so that a failed write is
// reported) and SIGKILL (which cannot be caught). One that comes meanwhile
// stays pending and ends the process by its default action once the file
// is in place or removed: no handler is needed for it, and none runs in
// the middle of a change to the list or the directory. The window is the
// file's life only: the calls that write, flush and rename that file.
// Nothing in it waits on a console or on another file, but each call
// lasts as long as the file system takes to answer it: on one that stalls
// (a hung network share) the signals stay held as long as the stall
// lasts, and only SIGKILL ends the run sooner.
//
// The faults (SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGSYS) and SIGABRT
// come from the process itself and cannot wait: a held fault ends the
// process at once. Their handler walks the list instead. A file is listed
// right after it is made and leaves the list once its name is gone
// (renamed, or removed), so that handler removes what is under a listed
// name, the new file or the old one swapped out under it, or finds the
// name gone; only one sent from outside in the few instructions between
// the creation and the listing would miss the file. An entry is made whole
// before it counts and stops counting first, so the handler never sees
// one half made. The list's lock is therefore nothing of its own.
#ifndef VARNEX_PLATFORM_POSIX_FILES_TEMPORARY_FILES_H_
#define VARNEX_PLATFORM_POSIX_FILES_TEMPORARY_FILES_H_

#include "platform/temporary_files.h"

namespace varnex::temporary_files {

// Holds the signals that can wait (above), once per temporary file: taken
// just before the file is made, let go once its name is gone or the file
// is given up. Holds nest; the last release restores the signal mask the
// first hold found, so a signal blocked before stays blocked.
void hold_signals();
void release_signals();

}  // namespace varnex::temporary_files

#endif  // VARNEX_PLATFORM_POSIX_FILES_TEMPORARY_FILES_H_
