// Finding what a Windows path stands for: paths go to the Win32 API as
// they are.
//
// A symbolic link on the way to a file that is read or written, in a
// directory of its path or as its last name, is followed only when the
// running user owns it and it has no other name: one that another account
// planted in a shared directory (EXITINFO.BBS -> a file of the BBS's) is
// refused as "link not trusted". A directory link's target is judged
// again, component by component. A junction (a mount point) is followed
// as a directory of the path on the same condition, but never as the last
// name; its target is left to the system. Windows has no call relative to
// a directory held open, so each component is looked at by its path, just
// before the file is opened (with the last name's links not followed). A
// device name (CON, NUL, COM1, ...) is never a file or a directory of it.
#ifndef VARNEX_PLATFORM_WIN32_PATH_LOOKUP_H_
#define VARNEX_PLATFORM_WIN32_PATH_LOOKUP_H_

#include <string>

#include "platform/file_fault.h"
#include "platform/reparse_point.h"
#include "platform/win32/faults.h"
#include "platform/win32/system_calls.h"

namespace varnex::path_lookup {

// What is at a path, its links not followed.
struct Entry {
  bool exists = false;
  bool symbolic_link = false;
  bool junction = false;  // or any reparse point but a symbolic link
  bool owned = false;     // by the running user; known for reparse points
  bool directory = false;
  bool read_only = false;
  DWORD names = 1;  // hard links
  reparse_point::SymbolicLink link;
};

// The path `path` stands for once its links are followed: each directory
// of it and the last name, through the symbolic links the running user
// owns, at most kMaxLinkHops of them; what is there goes to `entry`.
FileFault resolve(const std::string& path, std::string* resolved, Entry* entry);

}  // namespace varnex::path_lookup

#endif  // VARNEX_PLATFORM_WIN32_PATH_LOOKUP_H_
