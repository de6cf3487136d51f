#include "steps/session_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "byte_image.h"
#include "dropfiles/drop_file_formats.h"

namespace varnex {
namespace {

// The first line of each version this build reads; it writes the last.
constexpr std::string_view kFormatLines[] = {"Varnex door session 1",
                                             "Varnex door session 2"};
constexpr int kVersionWritten = 2;

// The keys, in the order of their lines.
constexpr std::string_view kTask = "task";
constexpr std::string_view kLastUser = "last_user";
constexpr std::string_view kCaller = "caller";
constexpr std::string_view kBegan = "began";
constexpr std::string_view kCarriedBack = "carried_back";
constexpr std::string_view kRecordBefore = "record_before";
constexpr std::string_view kRecordAfter = "record_after";
constexpr std::string_view kDropFile = "drop_file";
constexpr std::string_view kVariant = "variant";
constexpr std::string_view kRemove = "remove";
constexpr std::string_view kLeft = "left";

// carried_back's values, by CarriedBack.
constexpr std::string_view kCarriedBackValues[] = {"no", "carrying", "yes"};

constexpr int kHighestTask = 254;
constexpr char kHexDigits[] = "0123456789ABCDEF";
// A digest's digits, as sha256sum prints them.
constexpr char kDigestDigits[] = "0123456789abcdef";

bool needs_escape(unsigned char c) { return c < 0x20 || c == 0x7F || c == '%'; }

void append_value(std::string& text, std::string_view value) {
  for (const char c : value) {
    const auto byte = static_cast<unsigned char>(c);
    if (needs_escape(byte)) {
      text.push_back('%');
      text.push_back(kHexDigits[byte >> 4]);
      text.push_back(kHexDigits[byte & 0x0F]);
    } else {
      text.push_back(c);
    }
  }
}

void append_line(std::string& text, std::string_view key,
                 std::string_view value) {
  text.append(key);
  text.push_back('=');
  append_value(text, value);
  text.push_back('\n');
}

void append_digits(std::string& text, std::uint64_t value, int width = 1) {
  const std::string digits = std::to_string(value);
  for (int pad = width - static_cast<int>(digits.size()); pad > 0; --pad) {
    text.push_back('0');
  }
  text.append(digits);
}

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

std::string variant_text(const NamedFile& variant) {
  const FileIdentity& id = variant.identity;
  std::string text = variant.name;
  for (const std::uint64_t number : {id.volume, id.file, id.size}) {
    text.push_back(' ');
    append_digits(text, number);
  }
  text.push_back(' ');
  if (id.changed_seconds < 0) text.push_back('-');
  append_digits(text, static_cast<std::uint64_t>(id.changed_seconds < 0
                                                     ? -id.changed_seconds
                                                     : id.changed_seconds));
  text.push_back('.');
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

// A value's escapes undone; none when an escape is not one.
std::optional<std::string> unescaped(std::string_view value) {
  std::string text;
  for (std::size_t at = 0; at < value.size(); ++at) {
    const auto byte = static_cast<unsigned char>(value[at]);
    if (byte == '%') {
      const std::string_view digits = value.substr(at + 1, 2);
      if (digits.size() != 2 ||
          digits.find_first_not_of(kHexDigits) != std::string_view::npos) {
        return std::nullopt;
      }
      const std::string_view hex(kHexDigits);
      const auto high = static_cast<unsigned>(hex.find(digits[0]));
      const auto low = static_cast<unsigned>(hex.find(digits[1]));
      const auto decoded = static_cast<unsigned char>(high * 16 + low);
      // Only what the writer escapes is written escaped.
      if (!needs_escape(decoded)) return std::nullopt;
      text.push_back(static_cast<char>(decoded));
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
  if (time.month < 1 || time.month > 12 || time.day < 1 || time.day > 31 ||
      time.hour > 23 || time.minute > 59 || time.second > 60) {
    return std::nullopt;
  }
  return time;
}

// The lines of a text, each without its line end; a text whose last line
// has no end is not one of ours.
bool split_lines(std::string_view text, std::vector<std::string_view>* lines) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return false;
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines->push_back(line);
    text.remove_prefix(end + 1);
  }
  return true;
}

// Reads the lines one at a time, each against the key it must have.
class LineReader {
 public:
  explicit LineReader(const std::vector<std::string_view>& lines)
      : lines_(lines) {}

  // The value of the next line when it has `key`; none otherwise (the
  // line is then left for the next key).
  std::optional<std::string> next(std::string_view key) {
    if (at_ >= lines_.size()) return std::nullopt;
    const std::string_view line = lines_[at_];
    if (line.size() <= key.size() || !line.starts_with(key) ||
        line[key.size()] != '=') {
      return std::nullopt;
    }
    std::optional<std::string> value = unescaped(line.substr(key.size() + 1));
    if (value) ++at_;
    return value;
  }
  bool done() const { return at_ == lines_.size(); }

 private:
  const std::vector<std::string_view>& lines_;
  std::size_t at_ = 0;
};

// "SIZE DIGEST" as identity_text writes it.
std::optional<RecordIdentity> identity_from(std::string_view text) {
  const std::size_t blank = text.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const std::string_view size = text.substr(0, blank);
  const std::string_view digits = text.substr(blank + 1);
  const auto bytes = number_of<std::uint64_t>(size);
  if (!bytes || size != std::to_string(*bytes) ||
      digits.size() != 2 * kSha256Size) {
    return std::nullopt;
  }
  RecordIdentity identity;
  identity.size = *bytes;
  const std::string_view hex(kDigestDigits);
  for (std::size_t i = 0; i < kSha256Size; ++i) {
    const std::size_t high = hex.find(digits[2 * i]);
    const std::size_t low = hex.find(digits[2 * i + 1]);
    if (high == std::string_view::npos || low == std::string_view::npos) {
      return std::nullopt;
    }
    identity.digest[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return identity;
}

std::optional<CarriedBack> carried_back_from(std::string_view text,
                                             int version) {
  for (std::size_t i = 0; i < std::size(kCarriedBackValues); ++i) {
    const auto value = static_cast<CarriedBack>(i);
    // Version 1 knew no "carrying".
    if (version == 1 && value == CarriedBack::kCarrying) continue;
    if (text == kCarriedBackValues[i]) return value;
  }
  return std::nullopt;
}

bool is_plain_name(std::string_view name) {
  return !name.empty() && name.find_first_of("\\/:") == std::string::npos &&
         name.find("..") == std::string::npos;
}

}  // namespace

bool session_drop_files(const std::vector<std::string>& names,
                        std::vector<ChosenDropFile>* chosen) {
  std::vector<std::string_view> given;
  for (const std::string& name : names) {
    if (!is_plain_name(name)) return false;
    // A file written only with another (USERS.SYS) is no name of -f: the
    // other one brings it.
    const std::string_view one[] = {name};
    if (choose_drop_files(one, chosen).ok()) given.push_back(name);
  }
  if (!choose_drop_files(given, chosen).ok()) return false;
  if (chosen->size() != names.size()) return false;
  return std::all_of(
      chosen->begin(), chosen->end(), [&names](const ChosenDropFile& file) {
        return std::find(names.begin(), names.end(), file.name) != names.end();
      });
}

namespace {

std::optional<NamedFile> variant_of(std::string_view text,
                                    const std::vector<std::string>& files) {
  std::vector<std::string_view> fields;
  while (!text.empty()) {
    const std::size_t end = text.find(' ');
    fields.push_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
    if (text.empty()) return std::nullopt;
  }
  if (fields.size() != 5) return std::nullopt;
  NamedFile variant;
  variant.name = std::string(fields[0]);
  const bool of_a_drop_file = std::any_of(
      files.begin(), files.end(), [&variant](const std::string& name) {
        return name != variant.name && same_ignoring_case(name, variant.name);
      });
  if (!of_a_drop_file) return std::nullopt;
  const auto volume = number_of<std::uint64_t>(fields[1]);
  const auto file = number_of<std::uint64_t>(fields[2]);
  const auto size = number_of<std::uint64_t>(fields[3]);
  const std::string_view changed = fields[4];
  const std::size_t dot = changed.find('.');
  if (!volume || !file || !size || dot == std::string_view::npos ||
      changed.size() - dot != 10) {
    return std::nullopt;
  }
  const auto seconds = number_of<std::int64_t>(changed.substr(0, dot));
  const auto nanoseconds = number_of<std::uint32_t>(changed.substr(dot + 1));
  if (!seconds || !nanoseconds || *nanoseconds > 999999999) {
    return std::nullopt;
  }
  variant.identity = {*volume, *file, *size, *seconds, *nanoseconds};
  return variant;
}

// The lines of `key`, each a drop file or a name that differs from one in
// case only, none twice.
bool read_names(LineReader& keys, std::string_view key,
                const std::vector<std::string>& drop_files,
                std::vector<std::string>* names) {
  while (auto name = keys.next(key)) {
    const bool listed = std::any_of(drop_files.begin(), drop_files.end(),
                                    [&name](const std::string& file) {
                                      return same_ignoring_case(file, *name);
                                    });
    const bool twice =
        std::find(names->begin(), names->end(), *name) != names->end();
    if (!listed || twice) return false;
    names->push_back(std::move(*name));
  }
  return true;
}

}  // namespace

RecordIdentity identity_of(std::span<const std::uint8_t> bytes) {
  return {bytes.size(), sha256(bytes)};
}

std::string render_session(const DoorSession& session) {
  std::string text(kFormatLines[kVersionWritten - 1]);
  text.push_back('\n');
  append_line(text, kTask, std::to_string(session.task));
  append_line(text, kLastUser, session.last_user);
  append_line(text, kCaller, session.caller);
  append_line(text, kBegan, time_text(session.began));
  append_line(text, kCarriedBack,
              kCarriedBackValues[static_cast<int>(session.carried_back)]);
  if (session.carried_back != CarriedBack::kNo) {
    append_line(text, kRecordBefore, identity_text(session.record_before));
    append_line(text, kRecordAfter, identity_text(session.record_after));
  }
  for (const std::string& name : session.drop_files) {
    append_line(text, kDropFile, name);
  }
  for (const NamedFile& variant : session.variants) {
    append_line(text, kVariant, variant_text(variant));
  }
  for (const std::string& name : session.removing) {
    append_line(text, kRemove, name);
  }
  for (const std::string& name : session.left) append_line(text, kLeft, name);
  return text;
}

bool parse_session(std::string_view text, DoorSession* session) {
  std::vector<std::string_view> lines;
  if (!split_lines(text, &lines) || lines.empty()) return false;
  const auto* format = std::find(std::begin(kFormatLines),
                                 std::end(kFormatLines), lines.front());
  if (format == std::end(kFormatLines)) return false;
  const int version = static_cast<int>(format - std::begin(kFormatLines)) + 1;
  const std::vector<std::string_view> rest(lines.begin() + 1, lines.end());
  LineReader keys(rest);
  const auto task = keys.next(kTask);
  const auto last_user = keys.next(kLastUser);
  const auto caller = keys.next(kCaller);
  const auto began = keys.next(kBegan);
  const auto carried_back = keys.next(kCarriedBack);
  if (!task || !last_user || !caller || !began || !carried_back) return false;
  const auto task_number = number_of<int>(*task);
  const auto began_at = time_of(*began);
  const auto how_far = carried_back_from(*carried_back, version);
  if (!task_number || *task_number < 0 || *task_number > kHighestTask ||
      (*task != std::to_string(*task_number)) || !began_at || !how_far) {
    return false;
  }
  session->version = version;
  session->task = *task_number;
  session->last_user = *last_user;
  session->caller = *caller;
  session->began = *began_at;
  session->carried_back = *how_far;
  session->record_before = {};
  session->record_after = {};
  session->drop_files.clear();
  session->variants.clear();
  session->removing.clear();
  session->left.clear();
  // Version 2 names the record -o wrote once it has begun to write it.
  if (version >= 2 && *how_far != CarriedBack::kNo) {
    const auto before = keys.next(kRecordBefore);
    const auto after = keys.next(kRecordAfter);
    const auto before_identity = before ? identity_from(*before) : std::nullopt;
    const auto after_identity = after ? identity_from(*after) : std::nullopt;
    if (!before_identity || !after_identity) return false;
    session->record_before = *before_identity;
    session->record_after = *after_identity;
  }
  while (auto name = keys.next(kDropFile)) {
    session->drop_files.push_back(std::move(*name));
  }
  if (!session_drop_files(session->drop_files, &session->chosen)) {
    return false;
  }
  while (auto value = keys.next(kVariant)) {
    auto variant = variant_of(*value, session->drop_files);
    if (!variant) return false;
    session->variants.push_back(std::move(*variant));
  }
  if (version >= 2 && *how_far == CarriedBack::kCarrying &&
      !read_names(keys, kRemove, session->drop_files, &session->removing)) {
    return false;
  }
  if (!read_names(keys, kLeft, session->drop_files, &session->left)) {
    return false;
  }
  return keys.done() &&
         (session->left.empty() || session->carried_back != CarriedBack::kNo);
}

}  // namespace varnex
