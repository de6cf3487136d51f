#include "maximus/last_user_record.h"

#include <algorithm>

#include "file_io.h"

namespace varnex {

using namespace last_user;

bool load_last_user(FileSystem& files, const std::string& path,
                    LastUserRecord* record, FileFault* fault) {
  std::size_t count = 0;
  return read_file_head(files, path, record->bytes, &count, fault);
}

bool load_last_user_file(FileSystem& files, const std::string& path,
                         LastUserRecord* record,
                         std::vector<std::uint8_t>* tail, std::size_t* size,
                         FileFault* fault) {
  std::vector<std::uint8_t> contents;
  if (!read_whole_file(files, path, &contents, fault)) return false;
  *size = contents.size();
  const std::size_t in_record = std::min(contents.size(), kSize);
  std::copy_n(contents.begin(), in_record, record->bytes.begin());
  tail->assign(contents.begin() + static_cast<std::ptrdiff_t>(in_record),
               contents.end());
  return true;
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

void lu_cut_location(LastUserRecord& record, std::size_t length) {
  put_u8(record.bytes, kLocationAt + length, 0);
}

}  // namespace varnex
