// The forms of the session file's values (steps/session_file.h): each
// written as the file holds it and read back, or found not to be one.
#ifndef VARNEX_STEPS_SESSION_VALUES_H_
#define VARNEX_STEPS_SESSION_VALUES_H_

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/sha256.h"
#include "platform/clock.h"
#include "platform/file_system.h"

namespace varnex {

// A last-user file's bytes as a session names them.
struct RecordIdentity {
  std::uint64_t size = 0;
  Sha256Digest digest{};

  bool operator==(const RecordIdentity&) const = default;
};

// A value's bytes with every control character (0x00 to 0x1F, 0x7F) and
// "%" written "%" and two upper-case hexadecimal digits, appended to
// `text`; and the same undone, none when an escape is not one the writer
// makes or a byte that it escapes stands bare.
void append_value(std::string& text, std::string_view value);
std::optional<std::string> unescaped(std::string_view value);

// "YYYY-MM-DD HH:MM:SS".
std::string time_text(const LocalTime& time);
std::optional<LocalTime> time_of(std::string_view text);

// "NAME VOLUME FILE SIZE SECONDS.NANOSECONDS".
std::string variant_text(const NamedFile& variant);
std::optional<NamedFile> variant_from(std::string_view text);

// "SIZE DIGEST": the size in decimal, a blank, the SHA-256 digest in 64
// lower-case hexadecimal digits.
std::string identity_text(const RecordIdentity& identity);
std::optional<RecordIdentity> identity_from(std::string_view text);

// A whole text of decimal digits (a "-" first for a signed `T`) as a
// number that fits `T`.
template <typename T>
std::optional<T> number_of(std::string_view text) {
  T value{};
  if (text.empty() || text[0] == '+') return std::nullopt;
  const char* end = text.data() + text.size();
  const auto [at, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || at != end) return std::nullopt;
  return value;
}

}  // namespace varnex

#endif  // VARNEX_STEPS_SESSION_VALUES_H_
