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

bool is_dos_device_name(std::string_view name) {
  // The system looks at the name before its extension, blanks after it
  // ignored.
  std::string_view base = name.substr(0, name.find_first_of(".:"));
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  const auto upper = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  char word[5] = {};
  if (base.size() < 3 || base.size() > 4) return false;
  for (std::size_t i = 0; i < base.size(); ++i) word[i] = upper(base[i]);
  const std::string_view text(word, base.size());
  if (text == "CON" || text == "PRN" || text == "AUX" || text == "NUL") {
    return true;
  }
  return text.size() == 4 &&
         (text.substr(0, 3) == "COM" || text.substr(0, 3) == "LPT") &&
         text[3] >= '1' && text[3] <= '9';
}

}  // namespace varnex
