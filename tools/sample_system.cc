#include "sample_system.h"

#include <algorithm>

#include "base/byte_image.h"
#include "maximus/privilege.h"

namespace varnex {
namespace {

// Where the sample's values stand, as the descriptions of MAX.PRM and of
// the last-user record give them. Written here as numbers, not taken from
// the program's headers: the tests compare what the program makes of this
// sample with what the formats say, and a wrong offset in the program must
// not be matched by the same wrong offset in its sample.
namespace at {
// MAX.PRM's head: 793 bytes; its numbers are 16-bit.
constexpr std::size_t kPrmHeadSize = 793;
constexpr std::size_t kStringArea = 2;   // file offset of the string area
constexpr std::size_t kPort = 5;         // signed, 0 is COM1
constexpr std::size_t kSysopName = 547;  // offsets within the string area
constexpr std::size_t kSystemName = 549;
constexpr std::size_t kSystemPath = 553;

// The last-user record: 240 bytes, 460 on Maximus 3.
constexpr std::size_t kRecordSize = 240;
constexpr std::size_t kMaximus3RecordSize = 460;
constexpr std::size_t kUserName = 0;  // 36 bytes, zero-terminated
constexpr std::size_t kUserNameWidth = 36;
constexpr std::size_t kLocation = 36;   // 36 bytes
constexpr std::size_t kAlias = 72;      // 21 bytes
constexpr std::size_t kHomePhone = 93;  // 15 bytes
constexpr std::size_t kUserNumber = 108;
constexpr std::size_t kMinutesLeft = 110;  // signed
constexpr std::size_t kPassword = 112;     // 16 bytes
constexpr std::size_t kCalls = 128;
constexpr std::size_t kVideoMode = 133;         // 8-bit
constexpr std::size_t kOptionBits = 135;        // 8-bit
constexpr std::size_t kSecondOptionBits = 138;  // 16-bit
constexpr std::size_t kBirthYear = 136;         // Maximus 3
constexpr std::size_t kPrivilege = 140;         // signed
constexpr std::size_t kDataPhone = 142;         // Maximus 3, 19 bytes
constexpr std::size_t kRecordLength = 161;      // 8-bit: size / 20
constexpr std::size_t kMinutesOnLine = 162;     // signed
constexpr std::size_t kSpeed = 164;
constexpr std::size_t kMessagesPosted = 166;  // Maximus 3, 32-bit
constexpr std::size_t kScreenWidth = 174;     // 8-bit
constexpr std::size_t kScreenLength = 175;    // 8-bit
constexpr std::size_t kCredit = 176;
constexpr std::size_t kSex = 191;  // 8-bit
constexpr std::size_t kLastCallDate = 192;
constexpr std::size_t kLastCallTime = 194;
constexpr std::size_t kKeyFlags = 196;             // 4 bytes
constexpr std::size_t kKilobytesUploaded = 202;    // 32-bit
constexpr std::size_t kKilobytesDownloaded = 206;  // 32-bit
constexpr std::size_t kKilobytesToday = 210;       // 32-bit, signed
constexpr std::size_t kFilesUploaded = 248;        // Maximus 3, 32-bit
constexpr std::size_t kFilesDownloaded = 252;      // Maximus 3, 32-bit
constexpr std::size_t kBirthDay = 390;             // Maximus 3, 8-bit
constexpr std::size_t kBirthMonth = 391;           // Maximus 3, 8-bit
constexpr std::size_t kLevel = 404;                // Maximus 3, 16-bit
}  // namespace at

void put_text(std::vector<std::uint8_t>& bytes, std::size_t offset,
              std::string_view text) {
  std::copy(text.begin(), text.end(),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// The sample caller's bytes: a record of `size` bytes.
std::vector<std::uint8_t> sample_caller_bytes(std::size_t size) {
  std::vector<std::uint8_t> b(size, 0);
  put_text(b, at::kUserName, "Anna Maria Lindqvist");
  put_text(b, at::kLocation, "Sundsvall, Vasternorrland, Sweden");
  put_text(b, at::kAlias, "Nightjar");
  put_s16le(b, at::kMinutesLeft, 47);
  put_text(b, at::kPassword, "TOPSECRET");
  put_u16le(b, at::kCalls, 1234);
  put_u8(b, at::kVideoMode, 1);
  put_u8(b, at::kOptionBits, 0x15);
  put_u16le(b, at::kSecondOptionBits, 0x0090);
  put_s16le(b, at::kPrivilege, privilege::kFavored);
  put_s16le(b, at::kMinutesOnLine, 13);
  put_u16le(b, at::kSpeed, 38400);
  put_u8(b, at::kScreenWidth, 80);
  put_u8(b, at::kScreenLength, 24);
  put_u16le(b, at::kCredit, 500);
  // 15 March 1993, 14:05:30.
  put_u16le(b, at::kLastCallDate, ((1993 - 1980) << 9) | (3 << 5) | 15);
  put_u16le(b, at::kLastCallTime, (14 << 11) | (5 << 5) | 15);
  put_u8(b, at::kKeyFlags + 0, 0x01);
  put_u8(b, at::kKeyFlags + 1, 0x20);
  put_u8(b, at::kKeyFlags + 2, 0x00);
  put_u8(b, at::kKeyFlags + 3, 0x80);
  put_u32le(b, at::kKilobytesUploaded, 2048);
  put_u32le(b, at::kKilobytesDownloaded, 70000);
  put_u32le(b, at::kKilobytesToday, 350);
  return b;
}

}  // namespace

std::vector<std::uint8_t> make_prm_image(const PrmFields& fields) {
  std::vector<std::uint8_t> bytes(
      std::max<std::size_t>(at::kPrmHeadSize, fields.string_area_at), 0);
  std::vector<std::uint8_t> strings;
  const auto add_text = [&strings](const std::string& text) {
    const auto offset = static_cast<std::uint16_t>(strings.size());
    strings.insert(strings.end(), text.begin(), text.end());
    strings.push_back(0);
    return offset;
  };
  put_u16le(bytes, at::kStringArea, fields.string_area_at);
  put_s16le(bytes, at::kPort, fields.port);
  put_u16le(bytes, at::kSysopName, add_text(fields.sysop_name));
  put_u16le(bytes, at::kSystemName, add_text(fields.system_name));
  put_u16le(bytes, at::kSystemPath, add_text(fields.system_path));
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
  return last_user_from(sample_caller_bytes(at::kRecordSize));
}

void set_sample_caller_name(LastUserRecord& record, std::string_view name) {
  const auto field =
      record.bytes.begin() + static_cast<std::ptrdiff_t>(at::kUserName);
  std::fill(field, field + static_cast<std::ptrdiff_t>(at::kUserNameWidth), 0);
  name = name.substr(0, kSampleCallerNameMaxChars);
  std::copy(name.begin(), name.end(), field);
}

PrmFields sample_maximus3_prm_fields(const std::string& system_path) {
  PrmFields fields = sample_prm_fields(system_path);
  fields.string_area_at = kMaximus3PrmHeaderSize;
  return fields;
}

LastUserRecord sample_maximus3_caller() {
  std::vector<std::uint8_t> b = sample_caller_bytes(at::kMaximus3RecordSize);
  put_u8(b, at::kRecordLength, at::kMaximus3RecordSize / 20);
  put_u16le(b, at::kLevel, 55);
  // Maximus 3 writes the class for doors from the level.
  put_s16le(b, at::kPrivilege, class_for_level(55));
  put_text(b, at::kHomePhone, "060-12 34 56");
  put_text(b, at::kDataPhone, "060-65 43 21");
  put_u16le(b, at::kUserNumber, 42);
  put_u8(b, at::kSex, 2);
  put_u32le(b, at::kMessagesPosted, 321);
  put_u32le(b, at::kFilesUploaded, 12);
  put_u32le(b, at::kFilesDownloaded, 34);
  // Born on 15 June 1970.
  put_u16le(b, at::kBirthYear, 70);
  put_u8(b, at::kBirthDay, 15);
  put_u8(b, at::kBirthMonth, 6);
  return last_user_from(b);
}

std::vector<std::uint8_t> file_bytes(const LastUserRecord& record) {
  std::vector<std::uint8_t> bytes(record_size(record));
  copy_record_into(record, bytes);
  return bytes;
}

}  // namespace varnex
