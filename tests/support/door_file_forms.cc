#include "support/door_file_forms.h"

#include <cctype>
#include <string>

namespace varnex::testing {
namespace {

std::string_view trimmed(std::string_view text, bool leading) {
  while (leading && !text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

bool digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool fits_form(char form, std::string_view line, std::string_view written) {
  const std::string_view bare = trimmed(line, true);
  switch (form) {
    case 'N': {
      std::string_view digits = bare;
      if (!digits.empty() && (digits[0] == '-' || digits[0] == '+')) {
        digits.remove_prefix(1);
      }
      if (digits.empty()) return false;
      for (const char c : digits) {
        if (!digit(c)) return false;
      }
      return true;
    }
    case 'Y':
      return upper(line) == "Y" || upper(line) == "N";
    case 'B':
      return upper(line) == "TRUE" || upper(line) == "FALSE";
    case 'D':
      return bare.size() == 8 && digit(bare[0]) && digit(bare[1]) &&
             !digit(bare[2]) && bare[2] != ' ' && digit(bare[3]) &&
             digit(bare[4]) && !digit(bare[5]) && bare[5] != ' ' &&
             digit(bare[6]) && digit(bare[7]);
    case 'H':
      return bare.size() == 5 && digit(bare[0]) && digit(bare[1]) &&
             bare[2] == ':' && digit(bare[3]) && digit(bare[4]);
    case 'S':
      return upper(trimmed(line, false)) == upper(trimmed(written, false));
    default:
      return true;
  }
}

}  // namespace varnex::testing
