#include "maximus/last_user_record.h"

#include <algorithm>

namespace varnex {

using namespace last_user;

LastUserRecord last_user_from(ByteSpan file) {
  LastUserRecord record;
  std::copy_n(file.begin(), std::min(file.size(), kSize),
              record.bytes.begin());
  return record;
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
