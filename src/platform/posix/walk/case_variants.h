// Which of a directory's names that differ from a wanted name in case only
// stands for it, when the name itself is not there.
//
// The one that is trusted is taken: in a directory that others can write
// (shared_directory.h), only one of the running user's, root's or the
// directory's owner's, since anyone may have planted the rest; anywhere, no
// symbolic link that would not be followed. The others are left alone as
// if absent. More than one that is trusted is refused: which one a DOS program
// meant cannot be told.
#ifndef VARNEX_PLATFORM_POSIX_WALK_CASE_VARIANTS_H_
#define VARNEX_PLATFORM_POSIX_WALK_CASE_VARIANTS_H_

#include <string>

#include "platform/file_fault.h"

namespace varnex::case_variants {

// What the name is wanted as: a directory to enter, or a file.
enum class Use { kDirectory, kFile };

// Whether the link `name` of the directory open as `directory` would be
// followed (the walk's judgment, path_walk.h).
using LinkFollowed = bool (*)(int directory, const std::string& name);

// Looks, in the directory open as `directory`, for the variant of `*name`
// that is trusted: `*chosen` tells whether one does, and then `*name` is it;
// where none does the name is as good as absent. Fails with "more than one
// file of that name" when several are trusted, with "directory of another
// account" when only another account's directory is there for
// Use::kDirectory, or with the host's error when the directory could not
// be read.
FileFault choose(int directory, std::string* name, Use use,
                 LinkFollowed followed, bool* chosen);

// Whether the entry `name` of the directory open as `directory` is trusted, as
// above; fails when that cannot be told.
FileFault entry_trusted(int directory, const std::string& name,
                        LinkFollowed followed, bool* trusted);

}  // namespace varnex::case_variants

#endif  // VARNEX_PLATFORM_POSIX_WALK_CASE_VARIANTS_H_
