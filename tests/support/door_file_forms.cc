/*
 * Checks lines a door left in a drop file against form letters and the lines first written there.
 * fits_forms hands them to fits_form one by one; when the file does not fit as it stands, it
 * undoes on a copy the one move the format allows for and checks again. `written` must reach as
 * far as the lines compared, since both are read at the same index.
 */
#include "support/door_file_forms.h"

#include <cctype>
#include <string>
#include <vector>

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
    // The digits are never converted, so a number of any length fits; " -12 " fits, a lone sign or
    // a blank line does not.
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
    case 'S': {
      const std::string name = upper(trimmed(written, false));
      const std::string kept = upper(trimmed(line, false));
      // The cut can end on a blank, which `kept` has lost, so the 35 characters are trimmed too.
      return kept == name ||
             (name.size() > 35 && kept == trimmed(name.substr(0, 35), false));
    }
    case 'P':
      return upper(trimmed(line, false)) == upper(trimmed(written, false));
    default:
      return true;
  }
}

bool fits_forms(const DoorFileForms& format,
                const std::vector<std::string_view>& lines,
                const std::vector<std::string_view>& written) {
  const std::string_view forms = format.forms;
  const auto each_fits = [&](const std::vector<std::string_view>& door) {
    if (door.size() < format.shortest) return false;
    // Lines past the last form letter are accepted unread.
    for (std::size_t i = 0; i < door.size() && i < forms.size(); ++i) {
      if (!fits_form(forms[i], door[i], written[i])) return false;
    }
    return true;
  };
  if (each_fits(lines)) return true;
  // The kit's line, -i's text, back in its place.
  std::vector<std::string_view> restored = lines;
  if (const std::size_t at = format.split_by_kit; at != 0) {
    if (lines.size() <= at || lines[at - 1].empty()) return false;
    const std::string name = upper(trimmed(written[at - 1], false));
    // The first part keeps its trailing blank: "Erik " and "Svensson" join into "Erik Svensson".
    const std::string joined = upper(std::string(lines[at - 1]) +
                                     std::string(trimmed(lines[at], false)));
    // A first part as long as the name is the whole name before an empty line, not a split.
    if (lines[at - 1].size() >= name.size() || joined != name) return false;
    restored.erase(restored.begin() + static_cast<long>(at));
    restored[at - 1] = written[at - 1];
    return each_fits(restored);
  }
  if (const std::size_t at = format.dropped_by_kit; at != 0) {
    if (lines.size() + 1 != forms.size()) return false;
    restored.insert(restored.begin() + static_cast<long>(at - 1),
                    written[at - 1]);
    return each_fits(restored);
  }
  return false;
}

}  // namespace varnex::testing
