#include "steps/load.h"

#include "platform/file_io.h"

namespace varnex {

Status load_config(FileSystem& files, const std::string& path,
                   PrmConfig* config) {
  const auto not_opened = [&path, &files] {
    return failed(Failure::kConfigNotOpened, path, files.fault());
  };
  InputFile file(files);
  if (!file.open(path)) return not_opened();
  ByteImage<prm::kHeaderSize> head{};
  std::size_t head_read = 0;
  if (!file.read_at(0, head, &head_read)) return not_opened();
  ByteImage<prm::kStringAreaSize> strings{};
  std::size_t strings_read = 0;
  // The string area's offset is trusted only from a whole head.
  if (head_read == head.size() &&
      !file.read_at(prm_string_area_offset(head), strings, &strings_read)) {
    return not_opened();
  }
  if (!file.close()) return not_opened();
  return parse_prm(ByteSpan(head).first(head_read),
                   ByteSpan(strings).first(strings_read), path, config);
}

Status load_last_user(FileSystem& files, const std::string& path,
                      LastUserRecord* record) {
  // Enough for either generation: a Maximus 3 record is 460 bytes.
  ByteImage<maximus3::kSize> head{};
  std::size_t count = 0;
  FileFault fault;
  if (!read_file_head(files, path, head, &count, &fault)) {
    return failed(Failure::kFileNotOpened, path, fault);
  }
  *record = last_user_from(ByteSpan(head).first(count));
  return ok_status();
}

Status load_whole_file(FileSystem& files, const std::string& path,
                       std::vector<std::uint8_t>* contents) {
  FileFault fault;
  if (!read_whole_file(files, path, contents, &fault)) {
    return failed(Failure::kFileNotOpened, path, fault);
  }
  return ok_status();
}

Status load_last_user_file(FileSystem& files, const std::string& path,
                           std::vector<std::uint8_t>* contents) {
  Status status = load_whole_file(files, path, contents);
  if (!status.ok()) return status;
  if (contents->size() < last_user::kSize) {
    return failed(Failure::kLastUserIncomplete, path);
  }
  return ok_status();
}

Status load_exit_info(FileSystem& files, const std::string& path,
                      ExitInfoRecord* record) {
  std::size_t count = 0;
  FileFault fault;
  if (!read_file_head(files, path, record->bytes, &count, &fault)) {
    return failed(Failure::kFileNotOpened, path, fault);
  }
  if (count < exit_info::kSize) {
    return failed(Failure::kExitInfoIncomplete, path);
  }
  return ok_status();
}

}  // namespace varnex
