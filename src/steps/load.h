// Reading the run's inputs from their files: MAX.PRM, the last-user record
// and EXITINFO.BBS as a door left it. Every read takes a fixed number of
// bytes, except the last-user file, which is read whole (at most 64 KiB):
// -o writes the bytes past the record back, and -i takes only a record
// that -o could take back.
#ifndef VARNEX_STEPS_LOAD_H_
#define VARNEX_STEPS_LOAD_H_

#include <cstdint>
#include <string>
#include <vector>

#include "base/byte_image.h"
#include "base/status.h"
#include "dropfiles/exit_info.h"
#include "maximus/last_user_record.h"
#include "maximus/prm_config.h"
#include "platform/file_system.h"

namespace varnex {

// MAX.PRM: its head, then its string area. kConfigNotOpened when it cannot
// be read, kConfigNotValid when its bytes do not make a configuration.
Status load_config(FileSystem& files, const std::string& path,
                   PrmConfig* config);

// A last-user file as a run reads it, whole: a file of at most one
// Maximus 3 record (as Maximus writes it) in a fixed image, a longer one
// (whose bytes past the record are written back as they were) in memory of
// its own.
struct LastUserFile {
  ByteImage<maximus3::kSize> head{};
  std::size_t head_size = 0;         // bytes of `head` the file filled
  std::vector<std::uint8_t> longer;  // a longer file; empty otherwise

  MutableByteSpan bytes() {
    return longer.empty() ? MutableByteSpan(head).first(head_size)
                          : MutableByteSpan(longer);
  }
};

// The whole last-user file, for a rewrite or a door session. kFileNotOpened
// when it cannot be read or is larger than 64 KiB, kLastUserIncomplete when it
// is shorter than one record: written back whole it would lose the caller's
// name.
Status load_last_user_file(FileSystem& files, const std::string& path,
                           LastUserFile* file);

// EXITINFO.BBS, its first record. kFileNotOpened when it cannot be read,
// kExitInfoIncomplete when it is shorter than one record: its missing
// fields would read as zero and be written over the caller's.
Status load_exit_info(FileSystem& files, const std::string& path,
                      ExitInfoRecord* record);

// A whole file (at most 64 KiB), such as a text drop file a door rewrote.
// kFileNotOpened when it cannot be read.
Status load_whole_file(FileSystem& files, const std::string& path,
                       std::vector<std::uint8_t>* contents);

}  // namespace varnex

#endif  // VARNEX_STEPS_LOAD_H_
