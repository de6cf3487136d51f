// DOS file names on a POSIX file system, which tells case apart.
//
// Files written on DOS and copied over come in any case (LASTUSER.BBS,
// lastuser.bbs, LastUser.Bbs), and DOS takes them all for one name. These
// functions find the file a DOS program would have meant. All paths here are
// host paths ("/" between components); case is folded for ASCII letters
// only, every other byte must match as it is.
//
// A name is resolved one component at a time against its directory (see
// path_walk-posix.h): the exact spelling when it exists, otherwise the
// first entry in byte order that differs from it in case only. There is no
// backtracking: once a component is chosen, the rest is looked for below it
// alone.
#ifndef VARNEX_PLATFORM_DOS_NAMES_POSIX_H_
#define VARNEX_PLATFORM_DOS_NAMES_POSIX_H_

#include <string>
#include <string_view>

namespace varnex::dos_names {

// True when `a` and `b` are equal once ASCII letters are folded to one case.
bool same_name(std::string_view a, std::string_view b);

// The entry of the directory open as `directory_fd` that differs from
// `name` in case only, the first in byte order when there are several.
// Returns 0 when there is one, ENOENT when there is none, and the host's
// error when the directory could not be read: a name that may have a
// variant nobody could look for is not taken for a new one.
int find_case_variant_at(int directory_fd, std::string_view name,
                         std::string* found);

}  // namespace varnex::dos_names

#endif  // VARNEX_PLATFORM_DOS_NAMES_POSIX_H_
