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

void put_text(LastUserRecord& record, std::size_t offset,
              std::string_view text) {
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

void set_sample_caller_name(LastUserRecord& record, std::string_view name) {
  namespace lu = last_user;
  const auto field =
      record.bytes.begin() + static_cast<std::ptrdiff_t>(lu::kUserNameAt);
  std::fill(field, field + static_cast<std::ptrdiff_t>(lu::kUserNameWidth), 0);
  put_text(record, lu::kUserNameAt, name.substr(0, kSampleCallerNameMaxChars));
}

PrmFields sample_maximus3_prm_fields(const std::string& system_path) {
  PrmFields fields = sample_prm_fields(system_path);
  fields.string_area_at = kMaximus3PrmHeaderSize;
  return fields;
}

LastUserRecord sample_maximus3_caller() {
  namespace lu = last_user;
  namespace m3 = maximus3;
  LastUserRecord record = sample_caller();
  record.is_maximus3 = true;
  auto& b = record.bytes;
  put_u8(b, m3::kRecordLengthAt, m3::kRecordLength);
  set_m3_level(record, 55);
  // Maximus 3 writes the class for doors from the level.
  put_s16le(b, lu::kPrivilegeAt, class_for_level(55));
  put_text(record, lu::kHomePhoneAt, "060-12 34 56");
  put_text(record, m3::kDataPhoneAt, "060-65 43 21");
  put_u16le(b, lu::kUserNumberAt, 42);
  put_u8(b, lu::kSexAt, 2);
  put_u32le(b, m3::kMessagesPostedAt, 321);
  set_m3_files_uploaded(record, 12);
  set_m3_files_downloaded(record, 34);
  // Born on 15 June 1970.
  put_u16le(b, m3::kBirthYearAt, 70);
  put_u8(record.extension, m3::kBirthDayAt - lu::kSize, 15);
  put_u8(record.extension, m3::kBirthMonthAt - lu::kSize, 6);
  return record;
}

std::vector<std::uint8_t> file_bytes(const LastUserRecord& record) {
  std::vector<std::uint8_t> bytes(record_size(record));
  copy_record_into(record, bytes);
  return bytes;
}

}  // namespace varnex
