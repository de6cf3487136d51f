// The temporary files of the POSIX side, each listed for the fault
// handler from the moment it is made (temporary_files.h), with the signals
// that can wait held while it is listed.
#ifndef VARNEX_PLATFORM_POSIX_FILES_LISTED_FILES_H_
#define VARNEX_PLATFORM_POSIX_FILES_LISTED_FILES_H_

#include <sys/types.h>

#include <string_view>

#include "platform/file_fault.h"
#include "platform/file_rules.h"
#include "platform/posix/calls/system_calls.h"

namespace varnex::listed_files {

// Makes a temporary file for `destination` in the directory open as
// `directory`, under a name no file there has, with the bits `mode`, and
// lists it at once. The signals that can wait are held from before the file
// is there; a listed file keeps them held until unlist().
FileFault make(int directory, std::string_view destination, mode_t mode,
               UniqueFd* file, TemporaryName* name);

// Removes a listed temporary file and its entry. A file that cannot be
// removed is given up all the same: the signals cannot be held for the
// rest of the run, which may wait on its console.
FileFault remove(int directory, const TemporaryName& name);

// Drops a temporary file's entry and the hold it keeps; nothing for a file
// already dropped.
void unlist(int directory, const char* name);

}  // namespace varnex::listed_files

#endif  // VARNEX_PLATFORM_POSIX_FILES_LISTED_FILES_H_
