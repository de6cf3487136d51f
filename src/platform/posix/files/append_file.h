// Appending to a text file that many runs share, such as a log: each call
// opens the file, writes once at its end and closes it, so that on a local
// file system the lines of two runs never mix.
#ifndef VARNEX_PLATFORM_POSIX_FILES_APPEND_FILE_H_
#define VARNEX_PLATFORM_POSIX_FILES_APPEND_FILE_H_

#include <cstddef>
#include <cstdint>

#include "platform/file_fault.h"
#include "platform/posix/walk/path_walk.h"

namespace varnex {

// FileSystem::append to the file that a walk for writing found.
FileFault append_at(const path_walk::Found& found, const std::uint8_t* data,
                    std::size_t size);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_POSIX_FILES_APPEND_FILE_H_
