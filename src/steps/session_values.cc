/*
 * Writes the session file's values as text and reads them back, one pair of functions for each
 * form. The writers append to a string and do not check what they are given; the readers return
 * none for a text that is off the form, and never a part of a value. Numbers go out through
 * append_digits and come back through number_of. Escaping is a layer of its own: append_value is
 * applied to a finished value and unescaped before a reader sees it, so the other functions deal
 * with plain text.
 */
#include "steps/session_values.h"

#include <vector>

namespace varnex {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
// A digest's digits, as sha256sum prints them.
constexpr char kDigestDigits[] = "0123456789abcdef";

// Used by both append_value and unescaped, so that they agree on which bytes are escaped. It takes
// an unsigned char because a plain char may be signed, and bytes from 0x80 up would then count as
// below 0x20.
bool needs_escape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

// Pads with zeros on the left up to `width` but never cuts: 7 at width 2 gives "07", and 12024 at
// width 4 stays "12024". The value is unsigned, so a sign is the caller's to write.
void append_digits(std::string& text, std::uint64_t value, int width = 1) {
  const std::string digits = std::to_string(value);
  for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad) {
    text.push_back('0');
  }
  text.append(digits);
}

}  // namespace

void append_value(std::string& text, std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (needs_escape(byte)) {
      text.push_back('%');
      // The high four bits come first: "%" is 0x25 and becomes "%25", a line feed is 0x0A and
      // becomes "%0A".
      text.push_back(kHexDigits[byte >> 4]);
      text.push_back(kHexDigits[byte & 0x0F]);
    } else {
      text.push_back(c);
    }
  }
}

// The fields are not checked here. A year above 9999 would make the text longer than the 19
// characters time_of takes.
std::string time_text(const LocalTime& time) {
  std::string text;
  append_digits(text, static_cast<std::uint64_t>(time.year), 4);
  text.push_back('-');
  append_digits(text, static_cast<std::uint64_t>(time.month), 2);
  text.push_back('-');
  append_digits(text, static_cast<std::uint64_t>(time.day), 2);
  text.push_back(' ');
  append_digits(text, static_cast<std::uint64_t>(time.hour), 2);
  text.push_back(':');
  append_digits(text, static_cast<std::uint64_t>(time.minute), 2);
  text.push_back(':');
  append_digits(text, static_cast<std::uint64_t>(time.second), 2);
  return text;
}

// The name goes in as it is and must hold no blank, since variant_from splits at each one and
// wants exactly five fields.
std::string variant_text(const NamedFile& variant) {
  const FileIdentity& id = variant.identity;
  std::string text = variant.name;
  for (const std::uint64_t number : {id.volume, id.file, id.size}) {
    text.push_back(' ');
    append_digits(text, number);
  }
  text.push_back(' ');
  // The sign is written apart because append_digits takes only unsigned numbers: -5 seconds and 7
  // nanoseconds give "-5.000000007".
  if (id.changed_seconds < 0) text.push_back('-');
  append_digits(text, static_cast<std::uint64_t>(id.changed_seconds < 0
                                                     ? -id.changed_seconds
                                                     : id.changed_seconds));
  text.push_back('.');
  // The nine digits keep the zeros in front; without them 7 nanoseconds would read as ".7", and
  // variant_from refuses any other length.
  append_digits(text, id.changed_nanoseconds, 9);
  return text;
}

std::string identity_text(const RecordIdentity& identity) {
  std::string text;
  append_digits(text, identity.size);
  text.push_back(' ');
  for (const std::uint8_t byte : identity.digest) {
    text.push_back(kDigestDigits[byte >> 4]);
    text.push_back(kDigestDigits[byte & 0x0F]);
  }
  return text;
}

// A value's escapes undone; none when an escape is not one.
std::optional<std::string> unescaped(std::string_view value) {
  std::string text;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const auto byte = static_cast<unsigned char>(value[at]);
    if (byte == '%') {
      // A "%" at or next to the end gives fewer than two characters here, which the size test
      // refuses. Lower-case digits are refused too, so "%0a" is no escape.
      const std::string_view digits = value.substr(at + 1, 2);
      if (digits.size() != 2 ||
          digits.find_first_not_of(kHexDigits) != std::string_view::npos) {
        return std::nullopt;
      }
      const std::string_view hex(kHexDigits);
      const auto high = static_cast<unsigned>(hex.find(digits[0]));
      const auto low = static_cast<unsigned>(hex.find(digits[1]));
      // "%0A" gives 0 * 16 + 10, a line feed. "%41" gives 65, the letter A, which the writer
      // leaves bare, so the test below refuses it.
      const auto decoded = static_cast<unsigned char>(high * 16 + low);
      // Only what the writer escapes is written escaped.
      if (!needs_escape(decoded)) return std::nullopt;
      text.push_back(static_cast<char>(decoded));
      // Passes the two digits; the loop's own step passes the "%".
      at += 2;
    } else if (needs_escape(byte)) {
      return std::nullopt;
    } else {
      text.push_back(static_cast<char>(byte));
    }
  }
  return text;
}

std::optional<LocalTime> time_of(std::string_view text) {
  // "YYYY-MM-DD HH:MM:SS"
  constexpr std::string_view kForm = "0000-00-00 00:00:00";
  if (text.size() != kForm.size()) return std::nullopt;
  for (std::size_t i = 0; i < kForm.size(); ++i) {
    const bool digit = text[i] >= '0' && text[i] <= '9';
    // A "0" in kForm stands for any digit, and each other character for itself. Once this loop is
    // done every field is known to be digits alone, which is why `field` can take number_of's
    // result without testing it.
    if ((kForm[i] == '0') != digit) return std::nullopt;
    if (!digit && text[i] != kForm[i]) return std::nullopt;
  }
  const auto field = [&text](std::size_t at, std::size_t width) {
    return *number_of<int>(text.substr(at, width));
  };
  LocalTime time;
  time.year = field(0, 4);
  time.month = field(5, 2);
  time.day = field(8, 2);
  time.hour = field(11, 2);
  time.minute = field(14, 2);
  time.second = field(17, 2);
  // The day is held to 31 whatever the month, and second 60 is let through for a leap second.
  if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 ||
      time.hour > 23 || time.minute > 59 || time.second > 60) {
    return std::nullopt;
  }
  return time;
}

// "SIZE DIGEST" as identity_text writes it.
std::optional<RecordIdentity> identity_from(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view size = text.substr(0, blank);
  const std::string_view digits = text.substr(blank + 1);
  const auto bytes = number_of<std::uint64_t>(size);
  // Comparing with the number written again refuses leading zeros: "007" would come back as "7".
  if (!bytes || size != std::to_string(*bytes) ||
      digits.size() != 2 * kSha256Size) {
    return std::nullopt;
  }
  RecordIdentity identity;
  identity.size = *bytes;
  const std::string_view hex(kDigestDigits);
  for (std::size_t i = 0; i < kSha256Size; ++i) {
    // Only lower-case digits are in the table, so a digest in upper case is refused.
    const std::size_t high = hex.find(digits[2 * i]);
    const std::size_t low = hex.find(digits[2 * i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) {
      return std::nullopt;
    }
    identity.digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return identity;
}

std::optional<NamedFile> variant_from(std::string_view text) {
  std::vector<std::string_view> fields;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    // At the last field `end` is npos, and substr then takes all that is left. Two blanks in a row
    // give an empty field, which number_of refuses where a number is due.
    fields.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    // A blank at the very end would otherwise go unnoticed, as the loop would stop with five good
    // fields.
    if (text.empty()) return std::nullopt;
  }
  if (fields.size() != 5) return std::nullopt;
  NamedFile variant;
  variant.name = std::string(fields[0]);
  const auto volume = number_of<std::uint64_t>(fields[1]);
  const auto file = number_of<std::uint64_t>(fields[2]);
  const auto size = number_of<std::uint64_t>(fields[3]);
  const std::string_view changed = fields[4];
  const std::size_t dot = changed.find('.');
  // The dot and nine digits make 10: in "-5.000000007" the size is 12 and the dot is at 2.
  if (!volume || !file || !size || dot == std::string_view::npos ||
      changed.size() - dot != 10) {
    return std::nullopt;
  }
  const auto seconds = number_of<std::int64_t>(changed.substr(0, dot));
  const auto nanoseconds = number_of<std::uint32_t>(changed.substr(dot + 1));
  if (!seconds || !nanoseconds || *nanoseconds > 999999999) {
    return std::nullopt;
  }
  // Filled by position, so this order must stay that of FileIdentity's members.
  variant.identity = {*volume, *file, *size, *seconds, *nanoseconds};
  return variant;
}

}  // namespace varnex
