/*
 * Reads a run's input files into the caller's buffers and turns what goes wrong into a Status that
 * names the path. A fault at the open, a read or the close skips the steps after it and is
 * returned with the failure that fits the file. Lengths are judged only after a read without
 * faults. A failed load may leave its output partly filled, so use the output only when the Status
 * is ok.
 */
#include "steps/load.h"

#include <algorithm>

#include "platform/file_io.h"

namespace varnex {

Status load_config(FileSystem& files, const std::string& path,
                   PrmConfig* config) {
  InputFile file(files);
  // Only the bytes read are used: the buffers are not cleared first.
  ByteImage<prm::kHeaderSize> head;
  std::size_t head_read = 0;
  ByteImage<prm::kStringAreaSize> strings;
  std::size_t strings_read = 0;
  FileFault fault = file.open(path);
  if (fault.ok()) fault = file.read_at(0, head, &head_read);
  // The string area's offset is trusted only from a whole head.
  if (fault.ok() && head_read == head.size()) {
    // With a short head this read is skipped and strings_read stays 0, so parse_prm gets an empty
    // string area.
    fault = file.read_at(prm_string_area_offset(head), strings, &strings_read);
  }
  if (fault.ok()) fault = file.close();
  if (!fault.ok()) return failed(Failure::kConfigNotOpened, path, fault);
  return parse_prm(ByteSpan(head).first(head_read),
                   ByteSpan(strings).first(strings_read), path, config);
}

Status load_whole_file(FileSystem& files, const std::string& path,
                       std::vector<std::uint8_t>* contents) {
  const FileFault fault = read_whole_file(files, path, contents);
  if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
  return ok_status();
}

Status load_last_user_file(FileSystem& files, const std::string& path,
                           LastUserFile* contents) {
  const auto not_opened = [&path](const FileFault& fault) {
    return failed(Failure::kFileNotOpened, path, fault);
  };
  InputFile file(files);
  FileFault fault = file.open(path);
  if (fault.ok()) fault = file.read_at(0, contents->head, &contents->head_size);
  if (!fault.ok()) return not_opened(fault);
  // bytes() prefers `longer` whenever it is not empty, so one left from an earlier load would hide
  // the new head.
  contents->longer.clear();
  // A file of exactly maximus3::kSize bytes comes here too: rest is then 0 and `longer` holds just
  // the copied head.
  if (contents->head_size == contents->head.size()) {
    // Bytes past the record: the file is taken whole, up to one byte past
    // the limit, which tells a file that is too large from one that fills
    // it exactly.
    std::vector<std::uint8_t>& longer = contents->longer;
    longer.resize(kMaxWholeFileSize + 1);
    std::copy(contents->head.begin(), contents->head.end(), longer.begin());
    std::size_t rest = 0;
    fault = file.read_at(contents->head.size(),
                         MutableByteSpan(longer).subspan(contents->head.size()),
                         &rest);
    if (!fault.ok()) return not_opened(fault);
    // Drops the zero bytes the read did not fill, so that the size is the file's own.
    longer.resize(contents->head.size() + rest);
  }
  fault = file.close();
  if (!fault.ok()) return not_opened(fault);
  if (contents->longer.size() > kMaxWholeFileSize) {
    return not_opened({FileError::kLargerThanLimit, 0});
  }
  if (contents->bytes().size() < last_user::kSize) {
    return failed(Failure::kLastUserIncomplete, path);
  }
  return ok_status();
}

Status load_exit_info(FileSystem& files, const std::string& path,
                      ExitInfoRecord* record) {
  std::size_t count = 0;
  const FileFault fault = read_file_head(files, path, record->bytes, &count);
  if (!fault.ok()) return failed(Failure::kFileNotOpened, path, fault);
  if (count < exit_info::kSize) {
    return failed(Failure::kExitInfoIncomplete, path);
  }
  return ok_status();
}

}  // namespace varnex
