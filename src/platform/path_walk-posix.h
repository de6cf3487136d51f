// Finding the file that a POSIX path names, one component at a time from a
// directory held open, so that every symbolic link met on the way (in a
// directory of the path, in a link's target, or as the last name) is seen
// and judged before anything is read or written through it.
//
// A link is followed when it belongs to the user running the program or to
// root, or when what it leads to (the file; for a file not there yet, the
// directory that would hold it; for a link to a directory, that directory)
// belongs to the link's owner or sits in a directory that belongs to the
// link's owner. Any other link is refused as "link not trusted": an account
// may lead the program only to what it could reach itself. A chain of more
// than kMaxLinkHops links is taken as a loop.
//
// No name is looked up twice between its check and its use: each directory
// is opened with O_NOFOLLOW relative to the one before, a link is opened as
// itself (O_PATH, where the host has it) and read through that descriptor, and
// the end of the walk is a directory held open. Where the kernel has openat2, a
// path with no link at all is opened in one call (RESOLVE_NO_SYMLINKS);
// anything else falls back to the walk.
//
// Names of the path are found as DOS finds them, in any case (see
// dos_names-posix.h); names from a link's target are used as written.
//
// Given the run's held directories (held_directories-posix.h), a file whose
// directory part is held is looked up in that directory alone, and a
// directory that a file to be written lies in is held for the run's later
// files.
#ifndef VARNEX_PLATFORM_PATH_WALK_POSIX_H_
#define VARNEX_PLATFORM_PATH_WALK_POSIX_H_

#include <sys/stat.h>

#include <string>

#include "platform/file_fault.h"
#include "platform/held_directories-posix.h"
#include "platform/system_calls-posix.h"

namespace varnex::path_walk {

// The end of a walk.
struct Found {
  // Holds the file, or would hold it (writing only); borrowed when it is a
  // held directory.
  DirectoryFd directory;
  std::string name;  // the file's name in `directory`
  bool exists = false;
  struct stat info = {};  // the file's status, when it exists
  UniqueFd file;          // reading only: the file, open to read
  // Whether the last name was a link that was followed; then `target` is
  // the host path of the file it led to, built from the links' targets.
  bool through_link = false;
  std::string target;
};

// Finds and opens for reading, without waiting, the existing regular file
// `path` (a host path). `held` (or nullptr) is only looked in.
bool find_for_reading(const char* path, HeldDirectories* held, Found* found,
                      FileFault* fault);

// Finds where a file written as `path` belongs: the directory that holds
// (or would hold) the file that the path and its links lead to, and the
// status of what is there. What is there is not judged beyond its links.
// With `last_as_spelled` the last name is never taken in another case: a
// new file gets that name beside a case-variant of it. The directory that
// the path's directory part leads to is held in `held` (when not nullptr).
bool find_for_writing(const char* path, bool last_as_spelled,
                      HeldDirectories* held, Found* found, FileFault* fault);

// The fault for the host error `error`.
FileFault fault_from_errno(int error);

}  // namespace varnex::path_walk

#endif  // VARNEX_PLATFORM_PATH_WALK_POSIX_H_
