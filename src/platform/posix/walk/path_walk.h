// Finding the file that a POSIX path names, one component at a time, each
// opened from the directory before it, so that every symbolic link met on
// the way (in a directory of the path, in a link's target, or as the last
// name) is seen and judged before anything is read or written through it.
//
// A link is followed when it belongs to the user running the program or to
// root, or when what it leads to (the file; for a file not there yet, the
// directory that would hold it; for a link to a directory, that directory)
// belongs to the link's owner or sits in a directory that belongs to the
// link's owner. That directory is the one that really holds the target,
// found from the target itself ("..", opened from it), never the one the
// walk came through: a target "Y/.." leads to Y's parent, whoever owns Y.
// Any other link is refused as "link not trusted": an account may lead the
// program only to what it could reach itself. A link with more than one
// name is never followed, whoever owns it: a second name can put root's
// link where root never put it. A chain of more than kMaxLinkHops links is
// taken as a loop.
//
// No name is looked up twice between its check and its use: each directory
// is opened with O_NOFOLLOW relative to the one before, a link is opened as
// itself (O_PATH, where the host has it) and read through that descriptor,
// and the end of the walk is the directory that holds the file, open.
//
// Names of the path are found as DOS finds them, in any case (see
// dos_names.h); names from a link's target are used as written. The exact
// spelling wins whenever it is there; otherwise the one case-variant that
// is trusted is taken (case_variants.h), and one that does not is as good as
// absent (a file to be written is then made under the name as spelled).
// In a directory that others can write (shared_directory.h), a directory
// of another account (not the running user's, root's or that directory's
// owner's) is never entered: "directory of another account".
//
// Each walk starts afresh from "/" or the current directory (opened only
// when it is needed: walk_directory.h) and keeps nothing when it ends:
// what a run needs of a directory across its files (the same one for all
// of them) it checks by the identity the walk reports.
#ifndef VARNEX_PLATFORM_POSIX_WALK_PATH_WALK_H_
#define VARNEX_PLATFORM_POSIX_WALK_PATH_WALK_H_

#include <sys/stat.h>

#include <cstdint>
#include <string>

#include "platform/file_fault.h"
#include "platform/posix/calls/system_calls.h"

namespace varnex::path_walk {

// The end of a walk.
struct Found {
  // Holds the file, or would hold it: a walk to write, or to a directory
  // (find_directory), ends with it open; a walk to read keeps the file.
  UniqueFd directory;
  std::string name;  // the file's name in `directory`
  bool exists = false;
  struct stat info = {};  // the file's status, when it exists
  UniqueFd file;          // reading only: the file, open to read
  // Whether the last name was a link that was followed; then `target` is
  // the host path of the file it led to, built from the links' targets.
  bool through_link = false;
  std::string target;
  // The directory that the path's directory part led to, before any link
  // of the last name: its device and inode.
  struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
  } path_directory;
};

// Finds and opens for reading, without waiting, the existing regular file
// `path` (a host path).
FileFault find_for_reading(const char* path, Found* found);

// Finds where a file written as `path` belongs: the directory that holds
// (or would hold) the file that the path and its links lead to, and the
// status of what is there. What is there is not judged beyond its links.
// With `last_as_spelled` the last name is never taken in another case: a
// new file gets that name beside a case-variant of it.
FileFault find_for_writing(const char* path, bool last_as_spelled,
                           Found* found);

// Finds and opens the directory `path` (a host path; empty for the current
// directory), each of its names entered as a directory of a file's path
// is, into `found->directory`.
FileFault find_directory(const char* path, Found* found);

// Whether a walk follows the link `name` of the directory open as
// `directory`: false only when a link on its way is not trusted. Any other
// fault is left for the walk that follows it to report.
bool link_followed(int directory, const std::string& name);

}  // namespace varnex::path_walk

#endif  // VARNEX_PLATFORM_POSIX_WALK_PATH_WALK_H_
