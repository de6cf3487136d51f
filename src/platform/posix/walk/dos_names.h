// DOS file names on a POSIX file system, which tells case apart.
//
// Files written on DOS and copied over come in any case (LASTUSER.BBS,
// lastuser.bbs, LastUser.Bbs), and DOS takes them all for one name. These
// functions find the file a DOS program would have meant. All paths here are
// host paths ("/" between components); case is folded for ASCII letters
// only, every other byte must match as it is.
//
// A name is resolved one component at a time against its directory (see
// posix/path_walk.h): the exact spelling when it exists, otherwise the one
// entry that differs from it in case only and is trusted (posix/path_walk.h
// says which do). There is no backtracking: once a component is chosen,
// the rest is looked for below it alone.
#ifndef VARNEX_PLATFORM_POSIX_WALK_DOS_NAMES_H_
#define VARNEX_PLATFORM_POSIX_WALK_DOS_NAMES_H_

#include <string>
#include <string_view>
#include <vector>

namespace varnex::dos_names {

// True when `a` and `b` are equal once ASCII letters are folded to one case.
bool same_name(std::string_view a, std::string_view b);

// The entries of the directory open as `directory_fd` that differ from
// `name` in case only, in byte order. Returns 0 when there is one or more,
// ENOENT when there is none, and the host's error when the directory could
// not be read: a name that may have a variant nobody could look for is not
// taken for a new one.
int find_case_variants_at(int directory_fd, std::string_view name,
                          std::vector<std::string>* found);

// Every entry's name of the directory open as `directory_fd`, as the
// directory gives them; 0, or the host's error.
int list_names(int directory_fd, std::vector<std::string>* names);

// The names of `names` that differ from `name` in case only, in byte
// order, as find_case_variants_at finds them in a directory.
void find_case_variants_in(const std::vector<std::string>& names,
                           std::string_view name,
                           std::vector<std::string>* found);

}  // namespace varnex::dos_names

#endif  // VARNEX_PLATFORM_POSIX_WALK_DOS_NAMES_H_
