/*
 * Moves the exit-information record between a file and memory, telling a file that cannot be read
 * from one that is too short.
 */
#include "dropfiles/exit_info_record.h"

#include "file_io.h"

namespace varnex {

ExitInfoLoad load_exit_info(FileSystem& files, const std::string& path,
                            ExitInfoRecord* record, FileFault* fault) {
  std::size_t count = 0;
  if (!read_file_head(files, path, record->bytes, &count, fault)) {
    return ExitInfoLoad::kCannotOpen;
  }
  // A file of 1,492 bytes is incomplete; a longer one still loads, as only the record's own size
  // is asked for.
  return count == exit_info::kSize ? ExitInfoLoad::kLoaded
                                   : ExitInfoLoad::kIncomplete;
}

bool save_exit_info(FileSystem& files, const std::string& path,
                    const ExitInfoRecord& record, FileFault* fault) {
  return write_file_atomically(files, path, record.bytes,
                               NewFileAccess::kOwnerOnly, fault);
}

}  // namespace varnex
