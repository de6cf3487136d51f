// MAX.PRM bytes -> load_prm: either a configuration whose texts are those
// an independent reading of the layout finds in the bytes given, or the
// "not a valid" failure. The bytes sit in a buffer of their exact size, so
// AddressSanitizer stops any read past them.
#include <algorithm>
#include <string_view>

#include "fuzz_support.h"
#include "maximus/prm_config.h"
#include "steps/load.h"
#include "support/memory_file_system.h"

namespace {

std::uint16_t u16_at(const std::uint8_t* data, std::size_t offset) {
  return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

// The text at `offset` of a string area of at most 4096 bytes that starts
// at `area` in the file; false when it lies past the bytes there.
bool reference_text(const std::uint8_t* data, std::size_t size,
                    std::size_t area, std::size_t offset,
                    std::string_view* text) {
  const std::size_t area_end = std::min(size, area + 4096);
  if (area + offset >= area_end) return false;
  const char* start = reinterpret_cast<const char*>(data + area + offset);
  const std::size_t room = area_end - area - offset;
  *text = std::string_view(
      start,
      static_cast<std::size_t>(std::find(start, start + room, '\0') - start));
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  varnex::testing::MemoryFileSystem files;
  files.files["MAX.PRM"].assign(data, data + size);
  varnex::PrmConfig config;
  const varnex::Status status = varnex::load_config(files, "MAX.PRM", &config);

  bool valid = size >= varnex::prm::kHeaderSize;
  std::string_view sysop, system, path;
  if (valid) {
    const std::size_t area = u16_at(data, varnex::prm::kStringAreaAt);
    valid = reference_text(data, size, area,
                           u16_at(data, varnex::prm::kSysopNameAt), &sysop) &&
            reference_text(data, size, area,
                           u16_at(data, varnex::prm::kSystemNameAt), &system) &&
            reference_text(data, size, area,
                           u16_at(data, varnex::prm::kSystemPathAt), &path);
  }
  if (!valid) {
    FUZZ_CHECK(status.failure == varnex::Failure::kConfigNotValid);
    FUZZ_CHECK(status.path == "MAX.PRM");
    return 0;
  }
  FUZZ_CHECK(status.ok());
  FUZZ_CHECK(varnex::prm_sysop_name(config) == sysop);
  FUZZ_CHECK(varnex::prm_system_name(config) == system);
  FUZZ_CHECK(varnex::prm_system_path(config) == path);
  FUZZ_CHECK(config.port ==
             static_cast<std::int16_t>(u16_at(data, varnex::prm::kPortAt)));
  FUZZ_CHECK(files.open_handles() == 0);
  return 0;
}
