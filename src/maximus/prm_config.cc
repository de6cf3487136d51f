#include "maximus/prm_config.h"

#include "file_io.h"

namespace varnex {
namespace {

std::string_view text_at(const PrmConfig& config, std::uint16_t offset) {
  return get_zstring(config.strings, offset, config.strings_read - offset);
}

}  // namespace

Status load_prm(FileSystem& files, const std::string& path,
                PrmConfig* config) {
  const auto not_opened = [&path, &files] {
    return failed(Failure::kConfigNotOpened, path, files.fault());
  };
  const auto not_valid = [&path] {
    return failed(Failure::kConfigNotValid, path);
  };
  InputFile file(files);
  if (!file.open(path)) return not_opened();
  ByteImage<kPrmHeaderSize> header{};
  std::size_t header_read = 0;
  if (!file.read_at(0, header, &header_read)) return not_opened();
  // A file with no whole head is refused before its offsets are trusted.
  const bool whole_head = header_read == kPrmHeaderSize;
  std::size_t strings_read = 0;
  if (whole_head && !file.read_at(get_u16le(header, kPrmStringAreaAt),
                                  config->strings, &strings_read)) {
    return not_opened();
  }
  if (!file.close()) return not_opened();
  if (!whole_head) return not_valid();

  config->strings_read = strings_read;
  config->sysop_name_at = get_u16le(header, kPrmSysopNameAt);
  config->system_name_at = get_u16le(header, kPrmSystemNameAt);
  config->system_path_at = get_u16le(header, kPrmSystemPathAt);
  config->port = get_s16le(header, kPrmPortAt);
  // A string area that starts past the end of the file reads nothing, so
  // this one test also refuses that.
  for (const std::uint16_t offset : {config->sysop_name_at,
                                     config->system_name_at,
                                     config->system_path_at}) {
    if (offset >= strings_read) return not_valid();
  }
  return ok_status();
}

std::string_view prm_system_path(const PrmConfig& config) {
  return text_at(config, config.system_path_at);
}

std::string_view prm_sysop_name(const PrmConfig& config) {
  return text_at(config, config.sysop_name_at);
}

std::string_view prm_system_name(const PrmConfig& config) {
  return text_at(config, config.system_name_at);
}

}  // namespace varnex
