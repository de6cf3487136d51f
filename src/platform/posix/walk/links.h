// Reading a symbolic link, and judging where it leads (path_walk.h says
// which links are followed).
#ifndef VARNEX_PLATFORM_POSIX_WALK_LINKS_H_
#define VARNEX_PLATFORM_POSIX_WALK_LINKS_H_

#include <sys/stat.h>

#include <string>
#include <string_view>

#include "platform/file_fault.h"

namespace varnex::links {

// Reads the link `name` of the directory open as `directory_fd` and its
// owner from one descriptor of the link itself, so that both come from the
// same link. A link with more than one name is refused as "link not
// trusted": anyone may give root's link a second name in his own
// directory, where a host lets hard links be made to files of others.
FileFault read_link(int directory_fd, const std::string& name,
                    std::string* target, uid_t* owner);

// Whether a link of `owner`'s may lead where a walk has come: to the
// directory open as `directory_fd`, or (`at_file`) to a file in it, whose
// status is `file` when it exists. A directory is trusted as the owner's when
// it or the directory that really holds it is his: that one is found from
// the directory itself (its ".."), never from the way the walk came, which
// a ".." in the link's target would leave behind. Fails with "link not
// trusted", or the host's error, otherwise.
FileFault leads_to_its_owner(uid_t owner, int directory_fd, bool at_file,
                             const struct stat* file);

// The host path of what a link whose path is `link_path` leads to, its
// target being `target`: the target itself when absolute, otherwise the
// target beside the link.
std::string path_of_target(std::string_view link_path,
                           const std::string& target);

}  // namespace varnex::links

#endif  // VARNEX_PLATFORM_POSIX_WALK_LINKS_H_
