// The Windows side of the temporary files' list (temporary_files.h): the
// console's control handler runs on a thread of its own, so the list is
// changed and walked under one lock. Entries are whole paths.
#ifndef VARNEX_PLATFORM_WIN32_TEMPORARY_FILES_H_
#define VARNEX_PLATFORM_WIN32_TEMPORARY_FILES_H_

#include "platform/temporary_files.h"

namespace varnex::temporary_files {

// The directory of an entry that is a whole path.
inline constexpr int kWholePath = -1;

}  // namespace varnex::temporary_files

#endif  // VARNEX_PLATFORM_WIN32_TEMPORARY_FILES_H_
