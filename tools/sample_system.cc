#include "sample_system.h"

#include <algorithm>

#include "byte_image.h"
#include "maximus/privilege.h"
#include "maximus/prm_config.h"

namespace varnex {
namespace {

void put_le16(std::vector<std::uint8_t>& bytes, std::size_t offset,
              std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

void put_text(LastUserRecord& record, std::size_t offset, std::string_view text) {
  std::copy(text.begin(), text.end(),
            record.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

}  // namespace

std::vector<std::uint8_t> make_prm_image(const PrmFields& fields) {
  std::vector<std::uint8_t> bytes(
      std::max<std::size_t>(prm::kHeaderSize, fields.string_area_at), 0);
  std::vector<std::uint8_t> strings;
  const auto add_text = [&strings](const std::string& text) {
    const auto offset = static_cast<std::uint16_t>(strings.size());
    strings.insert(strings.end(), text.begin(), text.end());
    strings.push_back(0);
    return offset;
  };
  put_le16(bytes, prm::kStringAreaAt, fields.string_area_at);
  put_le16(bytes, prm::kPortAt, static_cast<std::uint16_t>(fields.port));
  put_le16(bytes, prm::kSysopNameAt, add_text(fields.sysop_name));
  put_le16(bytes, prm::kSystemNameAt, add_text(fields.system_name));
  put_le16(bytes, prm::kSystemPathAt, add_text(fields.system_path));
  bytes.resize(fields.string_area_at);
  bytes.insert(bytes.end(), strings.begin(), strings.end());
  return bytes;
}

PrmFields sample_prm_fields(const std::string& system_path) {
  PrmFields fields;
  fields.system_path = system_path;
  fields.sysop_name = "Erik Johan Sandberg";
  fields.system_name = "The Lighthouse BBS";
  fields.port = 1;
  return fields;
}

LastUserRecord sample_caller() {
  namespace lu = last_user;
  LastUserRecord record;
  auto& b = record.bytes;
  put_text(record, lu::kUserNameAt, "Anna Maria Lindqvist");
  put_text(record, lu::kLocationAt, "Sundsvall, Vasternorrland, Sweden");
  put_text(record, lu::kAliasAt, "Nightjar");
  put_s16le(b, lu::kMinutesLeftAt, 47);
  put_text(record, lu::kPasswordAt, "TOPSECRET");
  put_u16le(b, lu::kCallsAt, 1234);
  put_u8(b, lu::kVideoModeAt, 1);
  put_u8(b, lu::kOptionBitsAt, 0x15);
  put_u16le(b, lu::kSecondOptionBitsAt, 0x0090);
  put_s16le(b, lu::kPrivilegeAt, privilege::kFavored);
  put_s16le(b, lu::kMinutesOnLineAt, 13);
  put_u16le(b, lu::kSpeedAt, 38400);
  put_u8(b, lu::kScreenWidthAt, 80);
  put_u8(b, lu::kScreenLengthAt, 24);
  put_u16le(b, lu::kCreditAt, 500);
  // 15 March 1993, 14:05:30.
  put_u16le(b, lu::kLastCallDateAt, ((1993 - 1980) << 9) | (3 << 5) | 15);
  put_u16le(b, lu::kLastCallTimeAt, (14 << 11) | (5 << 5) | 15);
  put_u8(b, lu::kKeyFlagsAt + 0, 0x01);
  put_u8(b, lu::kKeyFlagsAt + 1, 0x20);
  put_u8(b, lu::kKeyFlagsAt + 2, 0x00);
  put_u8(b, lu::kKeyFlagsAt + 3, 0x80);
  put_u32le(b, lu::kKilobytesUploadedAt, 2048);
  put_u32le(b, lu::kKilobytesDownloadedAt, 70000);
  put_u32le(b, lu::kKilobytesTodayAt, 350);
  return record;
}

}  // namespace varnex
