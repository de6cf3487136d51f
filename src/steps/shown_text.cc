/*
 * Turns the bytes of names and paths into text for the operator's streams, replacing control
 * characters on the way. text_shown first picks a mode from the stream's reader and, where the
 * locale decides, from the environment; that mode is then passed to shown_name or shown_path. Both
 * walk their text byte by byte and share the control tests and the UTF-8 encoder. They differ in
 * what a high byte means: a name's is converted in both Unicode modes, a path's only for the
 * console.
 */
#include "steps/shown_text.h"

namespace varnex {
namespace {

// Code page 437, bytes 0x80-0xFF, sixteen to a row.
constexpr char16_t kCodePage437[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

bool is_c0_control(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }
bool is_c1_byte(std::uint8_t byte) { return byte >= 0x80 && byte <= 0x9F; }

// Appends `point` (below U+10000, as every code-page-437 character is) in
// UTF-8.
void append_utf8(std::string& text, char32_t point) {
  // The ranges give one, two or three bytes: U+00E9 becomes C3 A9, and U+2591 becomes E2 96 91.
  if (point < 0x80) {
    text.push_back(static_cast<char>(point));
  } else if (point < 0x800) {
    text.push_back(static_cast<char>(0xC0 | (point >> 6)));
    text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  } else {
    text.push_back(static_cast<char>(0xE0 | (point >> 12)));
    text.push_back(static_cast<char>(0x80 | ((point >> 6) & 0x3F)));
    text.push_back(static_cast<char>(0x80 | (point & 0x3F)));
  }
}

// The value of `name` in `environment`, or empty when it is not there.
std::string_view variable(std::span<const char* const> environment,
                          std::string_view name) {
  for (const char* const text : environment) {
    const std::string_view entry(text);
    // The strict size test keeps the index of "=" inside the entry, and the "=" itself stops LANG
    // from matching "LANGUAGE=...". An entry "LANG=" yields an empty value, the same as no entry.
    if (entry.size() > name.size() && entry[name.size()] == '=' &&
        entry.substr(0, name.size()) == name) {
      return entry.substr(name.size() + 1);
    }
  }
  return {};
}

// Whether a locale name ("en_US.UTF-8@euro", "C.utf8", "UTF-8") names the
// UTF-8 character set: its part after the dot, before any "@", is "utf8"
// in any case, with or without the hyphen.
bool names_utf8(std::string_view locale) {
  const std::size_t dot = locale.find('.');
  // Without a dot the whole name is tested, so "UTF-8" passes and "C" does not. From
  // "en_US.UTF-8@euro" the steps leave "UTF-8", then "utf8".
  std::string_view set =
      dot == std::string_view::npos ? locale : locale.substr(dot + 1);
  set = set.substr(0, set.find('@'));
  std::string folded;
  for (const char c : set) {
    if (c == '-') continue;
    folded.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                                          : c);
  }
  return folded == "utf8";
}

}  // namespace

TextShown text_shown(const OutputStream& stream,
                     std::span<const char* const> environment) {
  switch (stream.reader()) {
    case StreamReader::kUnicodeConsole:
      return TextShown::kConsole;
    case StreamReader::kBytes:
      return TextShown::kEightBit;
    case StreamReader::kByLocale:
      break;
  }
  // The locale's character set is the first of these that is set.
  for (const std::string_view name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const std::string_view value = variable(environment, name);
    // The first non-empty value settles it even when it is not UTF-8: LC_ALL=C gives kEightBit
    // although LANG may be "en_US.UTF-8".
    if (!value.empty()) {
      return names_utf8(value) ? TextShown::kUtf8 : TextShown::kEightBit;
    }
  }
  return TextShown::kEightBit;
}

char32_t code_page_437(std::uint8_t byte) {
  return byte < 0x80 ? byte : kCodePage437[byte - 0x80];
}

std::string shown_name(std::string_view name, TextShown shown) {
  std::string text;
  text.reserve(name.size());
  for (const char c : name) {
    const auto byte = static_cast<std::uint8_t>(c);
    // Controls are tested before any conversion. In the Unicode modes 0x9B is no control but the
    // character U+00A2, and the table holds nothing below U+00A0, so a converted byte cannot turn
    // into a control.
    if (is_c0_control(byte) ||
        (shown == TextShown::kEightBit && is_c1_byte(byte))) {
      text.push_back(' ');
    } else if (byte >= 0x80 && shown != TextShown::kEightBit) {
      append_utf8(text, code_page_437(byte));
    } else {
      text.push_back(c);
    }
  }
  return text;
}

std::string shown_path(std::string_view path, TextShown shown) {
  std::string text;
  text.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(path[i]);
    // Bytes 0x80-0x9F count as controls here only for kEightBit. In UTF-8 they also occur inside
    // ordinary characters, such as C3 89 for U+00C9, which replacing the second byte would break.
    if (is_c0_control(byte) ||
        (shown == TextShown::kEightBit && is_c1_byte(byte))) {
      text.push_back('?');
    } else if (shown == TextShown::kUtf8 && byte == 0xC2 &&
               i + 1 < path.size() &&
               is_c1_byte(static_cast<std::uint8_t>(path[i + 1]))) {
      // U+0080-U+009F in UTF-8: one control character, one "?".
      text.push_back('?');
      // Steps over the second byte of the pair, so that C2 9B gives a single "?" and the 9B is not
      // copied by the last branch on the next turn.
      ++i;
    } else if (shown == TextShown::kConsole && byte >= 0x80) {
      append_utf8(text, code_page_437(byte));
    } else {
      text.push_back(path[i]);
    }
  }
  return text;
}

}  // namespace varnex
