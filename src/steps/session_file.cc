/*
 * Turns a DoorSession into the text of the session file and back, without touching the file
 * itself. render_session writes the lines in one fixed order; parse_session splits the text, finds
 * the version by its first line, and then asks a LineReader for each key in that same order. The
 * reader moves on only past a line it has accepted, so a line that is unknown, misplaced or badly
 * escaped stays where it is and the last check, done(), refuses the text. The drop files are
 * settled before the variant, remove and left lines, because those names are checked against them.
 */
#include "steps/session_file.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <optional>

#include "base/byte_image.h"
#include "dropfiles/drop_file_formats.h"
#include "steps/session_values.h"

namespace varnex {
namespace {

// The first line of each version this build reads; it writes the last.
constexpr std::string_view kFormatLines[] = {"Varnex door session 1",
                                             "Varnex door session 2"};
// Counted from 1, so its line is kFormatLines[kVersionWritten - 1]; parse_session gets a version
// from a line's place in the table in the same way. A new version's line therefore goes at the
// end.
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
// Only the value is escaped: a line feed in it becomes "%0A", so no value can end its line early
// or begin another.
void append_line(std::string& text, std::string_view key,
                 std::string_view value) {
  text.append(key);
  text.push_back('=');
  append_value(text, value);
  text.push_back('\n');
}

// The lines of a text, each without its line end; a text whose last line
// has no end is not one of ours.
bool split_lines(std::string_view text, std::vector<std::string_view>* lines) {
  // An empty text gives true and no lines, which the caller has to test for. "a=1\nb" is refused
  // at "b", which has no line end.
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
  // Only a reference is kept: the vector, and the text its views point into, must outlive the
  // reader.
  explicit LineReader(const std::vector<std::string_view>& lines)
      : lines_(lines) {}

  // The value of the next line when it has `key`; none otherwise (the
  // line is then left for the next key).
  std::optional<std::string> next(std::string_view key) {
    if (at_ >= lines_.size()) return std::nullopt;
    const std::string_view line = lines_[at_];
    // The size test comes first so that line[key.size()] exists. The "=" must follow the key at
    // once, so a longer key that begins with this one does not match; "task=" does match and gives
    // an empty value.
    if (line.size() <= key.size() || !line.starts_with(key) ||
        line[key.size()] != '=') {
      return std::nullopt;
    }
    std::optional<std::string> value = unescaped(line.substr(key.size() + 1));
    // A value with a bad escape does not move the reader on. For a repeated key this ends the
    // caller's loop as a missing line would, and done() then stays false.
    if (value) ++at_;
    return value;
  }
  bool done() const { return at_ == lines_.size(); }

 private:
  const std::vector<std::string_view>& lines_;
  std::size_t at_ = 0;
};

std::optional<CarriedBack> carried_back_from(std::string_view text,
                                             int version) {
  for (std::size_t i = 0; i < std::size(kCarriedBackValues); ++i) {
    // The index is the enumerator's value, so kCarriedBackValues must keep the order of
    // CarriedBack; render_session indexes the table by the same cast.
    const auto value = static_cast<CarriedBack>(i);
    // Version 1 knew no "carrying".
    if (version == 1 && value == CarriedBack::kCarrying) continue;
    if (text == kCarriedBackValues[i]) return value;
  }
  return std::nullopt;
}

// Refuses separators, a drive's colon and ".." anywhere in the name, so that a name read from the
// file cannot lead out of the drop directory.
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
    // `chosen` is only scratch space here; the call after the loop, with all the accepted names
    // together, gives the result. A name refused by itself is not an error yet: it must turn up
    // among the files that the others bring.
    if (choose_drop_files(one, chosen).ok()) given.push_back(name);
  }
  if (!choose_drop_files(given, chosen).ok()) return false;
  // Equal counts alone would not do, as a name given twice could make up for a file left out. So
  // each chosen file must also be found in `names`, in exactly the case written.
  if (chosen->size() != names.size()) return false;
  return std::all_of(
      chosen->begin(), chosen->end(), [&names](const ChosenDropFile& file) {
        return std::find(names.begin(), names.end(), file.name) != names.end();
      });
}

namespace {

// Whether `name` differs in case only from one of the drop files `files`.
bool names_a_variant(const std::string& name,
                     const std::vector<std::string>& files) {
  // An exact match does not count: with only DOOR.SYS in `files`, "door.sys" is a variant and
  // "DOOR.SYS" is not.
  return std::any_of(files.begin(), files.end(), [&name](const auto& file) {
    return file != name && same_ignoring_case(file, name);
  });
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
    // Compared with case, unlike `listed`: DOOR.SYS and door.sys can both stand in one list, as
    // they may be two files in the directory.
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

// Checks nothing of the session. For parse_session to take the text back, `removing` must be empty
// unless carried_back is kCarrying, and `left` must be empty when it is kNo.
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
  // The lines are views into `text`, which must stay in place until the parse is done.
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
  // Writing the number again and comparing refuses other spellings of it: "007" reads as 7, which
  // is written "7", and so is no task number.
  if (!task_number || *task_number < 0 || *task_number > kHighestTask ||
      (*task != std::to_string(*task_number)) || !began_at || !how_far) {
    return false;
  }
  // The session is filled from here on while later lines can still fail, so after false it may
  // hold a part of the text.
  session->task = *task_number;
  session->last_user = *last_user;
  session->caller = *caller;
  session->began = *began_at;
  session->carried_back = *how_far;
  // A session used before must not keep its old values. For a version 1 text with "yes" the two
  // identities also stay empty, as it has no record lines.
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
  // Must come before the lines below, which are checked against these names; it also fills
  // `chosen`.
  if (!session_drop_files(session->drop_files, &session->chosen)) {
    return false;
  }
  while (auto value = keys.next(kVariant)) {
    auto variant = variant_from(*value);
    if (!variant || !names_a_variant(variant->name, session->drop_files)) {
      return false;
    }
    session->variants.push_back(std::move(*variant));
  }
  // In any other state a remove line is not asked for, so it stays unread and the text is refused
  // at the end.
  if (version >= 2 && *how_far == CarriedBack::kCarrying &&
      !read_names(keys, kRemove, session->drop_files, &session->removing)) {
    return false;
  }
  if (!read_names(keys, kLeft, session->drop_files, &session->left)) {
    return false;
  }
  // Any line not taken by now, such as a drop_file line after a left line, makes the text no
  // session. Files can be left only once -o has begun to write the record.
  return keys.done() &&
         (session->left.empty() || session->carried_back != CarriedBack::kNo);
}

}  // namespace varnex
