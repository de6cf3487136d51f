#include "maximus/prm_config.h"

#include <algorithm>

namespace varnex {
namespace {

std::string_view text_at(const PrmConfig& config, std::uint16_t offset) {
  return get_zstring(config.strings, offset, config.strings_read - offset);
}

}  // namespace

std::uint16_t prm_string_area_offset(ByteSpan head) {
  return get_u16le(head, prm::kStringAreaAt);
}

Status parse_prm(ByteSpan head, ByteSpan strings, std::string_view name,
                 PrmConfig* config) {
  // A file with no whole head is refused before its offsets are trusted.
  if (head.size() < prm::kHeaderSize) {
    return failed(Failure::kConfigNotValid, std::string(name));
  }
  config->strings_read = std::min(strings.size(), prm::kStringAreaSize);
  std::copy_n(strings.begin(), config->strings_read, config->strings.begin());
  config->sysop_name_at = get_u16le(head, prm::kSysopNameAt);
  config->system_name_at = get_u16le(head, prm::kSystemNameAt);
  config->system_path_at = get_u16le(head, prm::kSystemPathAt);
  config->port = get_s16le(head, prm::kPortAt);
  // A string area that starts past the end of the file reads nothing, so
  // this one test also refuses that.
  for (const std::uint16_t offset :
       {config->sysop_name_at, config->system_name_at,
        config->system_path_at}) {
    if (offset >= config->strings_read) {
      return failed(Failure::kConfigNotValid, std::string(name));
    }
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
