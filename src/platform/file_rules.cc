/*
 * Builds temporary file names in fixed storage, failing rather than cutting a name short.
 */
#include "platform/file_rules.h"

#include <charconv>
#include <cstring>

namespace varnex {

bool TemporaryName::assign(std::string_view text, std::string_view more) {
  size_ = 0;
  text_[0] = '\0';
  // Subtracting after the first test cannot wrap, whereas adding the two sizes could.
  if (text.size() > kMaxSize || more.size() > kMaxSize - text.size()) {
    return false;
  }
  if (!text.empty()) std::memcpy(text_, text.data(), text.size());
  if (!more.empty()) std::memcpy(text_ + text.size(), more.data(), more.size());
  size_ = text.size() + more.size();
  text_[size_] = '\0';
  return true;
}

bool temporary_name(std::string_view destination, unsigned long process,
                    unsigned attempt, TemporaryName* name) {
  // Room for ".~", two hex digits per byte of the id, "-" and ten digits of a 32-bit attempt: 29
  // with an 8-byte id.
  char suffix[2 + 2 * sizeof process + 1 + 10];
  char* end = suffix;
  *end++ = '.';
  *end++ = '~';
  end = std::to_chars(end, suffix + sizeof suffix, process, 16).ptr;
  *end++ = '-';
  end = std::to_chars(end, suffix + sizeof suffix, attempt).ptr;
  return name->assign(destination, std::string_view(suffix, end));
}

}  // namespace varnex
