// Appending to a text file that many runs share, such as a log: each call
// opens the file, writes once at its end and closes it, so that on a local
// file system the lines of two runs never mix.
#ifndef VARNEX_PLATFORM_APPEND_FILE_POSIX_H_
#define VARNEX_PLATFORM_APPEND_FILE_POSIX_H_

#include <cstddef>
#include <cstdint>

#include "platform/file_fault.h"
#include "platform/held_directories-posix.h"

namespace varnex {

// FileSystem::append for the host path `path`.
bool append_to_file(const char* path, path_walk::HeldDirectories* held,
                    const std::uint8_t* data, std::size_t size,
                    FileFault* fault);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_APPEND_FILE_POSIX_H_
