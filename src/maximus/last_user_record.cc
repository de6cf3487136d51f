/*
 * Splits a last-user file into the 240 shared bytes and, for a Maximus 3 record, the 220 after
 * them, and joins the two again. last_user_from() sets is_maximus3 once, and record_size() and
 * copy_record_into() go by that flag instead of looking at the bytes again. The m3_ accessors do
 * not test it, so the caller has to know which kind of record it holds.
 */
#include "maximus/last_user_record.h"

#include <algorithm>

namespace varnex {

using namespace last_user;

namespace {

// Where an offset of the whole Maximus 3 record lies in its extension.
constexpr std::size_t in_extension(std::size_t offset) {
  // The level at 404 lies at 164 in the extension. `offset` must be 240 or more, as the unsigned
  // subtraction would wrap round below that.
  return offset - kSize;
}

}  // namespace

bool holds_maximus3_record(ByteSpan file) {
  // The size is tested first, so byte 161 is not read from a file too short to have it.
  return file.size() >= maximus3::kSize &&
         file[maximus3::kRecordLengthAt] == maximus3::kRecordLength;
}

LastUserRecord last_user_from(ByteSpan file) {
  LastUserRecord record;
  std::copy_n(file.begin(), std::min(file.size(), kSize), record.bytes.begin());
  if (holds_maximus3_record(file)) {
    record.is_maximus3 = true;
    std::copy_n(file.begin() + kSize, maximus3::kExtensionSize,
                record.extension.begin());
  }
  return record;
}

std::size_t record_size(const LastUserRecord& record) {
  return record.is_maximus3 ? maximus3::kSize : kSize;
}

// `file` must have room for record_size() bytes. What lies past them keeps its contents, so a
// longer file's tail survives when its own bytes are passed in.
void copy_record_into(const LastUserRecord& record, MutableByteSpan file) {
  std::copy(record.bytes.begin(), record.bytes.end(), file.begin());
  if (record.is_maximus3) {
    std::copy(record.extension.begin(), record.extension.end(),
              file.begin() + kSize);
  }
}

std::uint32_t m3_files_uploaded(const LastUserRecord& record) {
  return get_u32le(record.extension, in_extension(maximus3::kFilesUploadedAt));
}

std::uint32_t m3_files_downloaded(const LastUserRecord& record) {
  return get_u32le(record.extension,
                   in_extension(maximus3::kFilesDownloadedAt));
}

std::uint8_t m3_birth_day(const LastUserRecord& record) {
  return get_u8(record.extension, in_extension(maximus3::kBirthDayAt));
}

std::uint8_t m3_birth_month(const LastUserRecord& record) {
  return get_u8(record.extension, in_extension(maximus3::kBirthMonthAt));
}

std::uint16_t m3_level(const LastUserRecord& record) {
  return get_u16le(record.extension, in_extension(maximus3::kLevelAt));
}

void set_m3_files_uploaded(LastUserRecord& record, std::uint32_t count) {
  put_u32le(record.extension, in_extension(maximus3::kFilesUploadedAt), count);
}

void set_m3_files_downloaded(LastUserRecord& record, std::uint32_t count) {
  put_u32le(record.extension, in_extension(maximus3::kFilesDownloadedAt),
            count);
}

// Changes the extension only: the class at 140 in the shared bytes stays as it was.
void set_m3_level(LastUserRecord& record, std::uint16_t level) {
  put_u16le(record.extension, in_extension(maximus3::kLevelAt), level);
}

// Unlike the other Maximus 3 fields here, this one lies within the shared bytes, at 142 to 160, so
// its offset is used without in_extension().
std::string_view m3_data_phone(const LastUserRecord& record) {
  return get_zstring(record.bytes, maximus3::kDataPhoneAt,
                     maximus3::kDataPhoneWidth);
}

std::string_view lu_user_name(const LastUserRecord& record) {
  return get_zstring(record.bytes, kUserNameAt, kUserNameWidth);
}

std::string_view lu_location(const LastUserRecord& record) {
  return get_zstring(record.bytes, kLocationAt, kLocationWidth);
}

std::string_view lu_alias(const LastUserRecord& record) {
  return get_zstring(record.bytes, kAliasAt, kAliasWidth);
}

std::string_view lu_password(const LastUserRecord& record) {
  return get_zstring(record.bytes, kPasswordAt, kPasswordWidth);
}

std::string_view lu_home_phone(const LastUserRecord& record) {
  return get_zstring(record.bytes, kHomePhoneAt, kHomePhoneWidth);
}

}  // namespace varnex
