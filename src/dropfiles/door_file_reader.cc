#include "dropfiles/door_file_reader.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "base/byte_image.h"
#include "convert/counter_carry.h"
#include "dropfiles/text_lines.h"

namespace varnex {

namespace {

constexpr std::int64_t kAnyLow = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kAnyHigh = std::numeric_limits<std::int64_t>::max();

std::string_view without_trailing_blanks(std::string_view text) {
  while (text.ends_with(' ')) text.remove_suffix(1);
  return text;
}

std::string_view without_blanks_around(std::string_view text) {
  while (text.starts_with(' ')) text.remove_prefix(1);
  return without_trailing_blanks(text);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Blanks, an optional sign, at least one digit, blanks.
bool loose_whole_number(std::string_view line) {
  line = without_blanks_around(line);
  if (line.starts_with('-') || line.starts_with('+')) line.remove_prefix(1);
  return !line.empty() && std::all_of(line.begin(), line.end(), is_digit);
}

// Whether `line`, blanks around it aside, is `layout` with a digit for
// each '9', any character but a digit or a blank for each '/' (a date's
// separator), and the layout's own character elsewhere.
bool fits_layout(std::string_view line, std::string_view layout) {
  line = without_blanks_around(line);
  if (line.size() != layout.size()) return false;
  for (std::size_t i = 0; i < layout.size(); ++i) {
    const char c = line[i];
    if (layout[i] == '9') {
      if (!is_digit(c)) return false;
    } else if (layout[i] == '/') {
      if (is_digit(c) || c == ' ') return false;
    } else if (c != layout[i]) {
      return false;
    }
  }
  return true;
}

// The most used door kit holds a name in 35 characters and writes back
// what it held.
constexpr std::size_t kKitNameHeld = 35;

// Whether `line` is the name -i wrote as `written`, or of a longer name the
// part the kit held; letters in either case, trailing blanks aside.
bool reads_as_name(std::string_view line, std::string_view written) {
  const std::string_view name = without_trailing_blanks(written);
  const std::string_view kept = without_trailing_blanks(line);
  if (same_ignoring_case(kept, name)) return true;
  return name.size() > kKitNameHeld &&
         same_ignoring_case(
             kept, without_trailing_blanks(name.substr(0, kKitNameHeld)));
}

bool one_of_pair(std::string_view line, std::string_view yes,
                 std::string_view no) {
  return same_ignoring_case(line, yes) || same_ignoring_case(line, no);
}

// The counter a door left on `line` for the record's field that holds
// `before` and at most `top`, against `written`: none when the door's reads
// as -i's did, or as its low 16 bits; otherwise carry_text_counter of
// `before`. False when the door's number is outside the field.
//
// A kit built with 16-bit numbers (the most used kit's DOS version, in
// DOOR.SYS's kilobytes) writes back 70,000 K as 4,464: that is the count
// the door was given, not a change, and must not replace what EXITINFO.BBS
// or an earlier file changed in the same field.
template <typename Count>
bool read_counter(std::string_view line, std::string_view written,
                  std::int64_t before, std::int64_t top,
                  std::optional<Count>* field) {
  const std::optional<std::int64_t> value = door_number(line, 0, top);
  if (!value) return false;
  const std::optional<std::int64_t> given =
      door_number(written, kAnyLow, kAnyHigh);
  if (given && (*value == *given || *value == (*given & 0xFFFF))) return true;
  *field = static_cast<Count>(carry_text_counter(before, *value, top));
  return true;
}

// Whether a line that holds `what` is read for the record of `before`: the
// files up and down only from records that keep them.
bool read_for(ReadBack what, const Caller& before) {
  switch (what) {
    case ReadBack::kNothing:
      return false;
    case ReadBack::kFilesUploaded:
    case ReadBack::kFilesDownloaded:
      return before.has_file_counts;
    default:
      return true;
  }
}

// Reads what `what` names from the door's `line` into `changes`; false when
// the value is not one its field holds.
bool read_value(ReadBack what, std::string_view line, std::string_view written,
                const Caller& before, DoorFileChanges* changes) {
  constexpr std::int64_t kMostUnsigned = 0xFFFFFFFF;
  constexpr std::int64_t kMostSigned = 0x7FFFFFFF;  // kilobytes today
  switch (what) {
    case ReadBack::kNothing:
      return true;
    case ReadBack::kLevel: {
      // A level is no counter: 16 bits in every record, taken as it stands.
      const std::optional<std::int64_t> value = door_number(line, 0, 65535);
      if (!value) return false;
      if (door_number(written, 0, 65535) != value) {
        changes->level = static_cast<std::uint16_t>(*value);
      }
      return true;
    }
    case ReadBack::kTimeCredit: {
      const std::optional<std::int64_t> value =
          door_number(line, -32768, 32767);
      if (!value) return false;
      if (*value != 0) changes->time_credit = static_cast<std::int16_t>(*value);
      return true;
    }
    case ReadBack::kKilobytesToday:
      return read_counter(line, written, before.kilobytes_today, kMostSigned,
                          &changes->kilobytes_today);
    case ReadBack::kKilobytesUploaded:
      return read_counter(line, written, before.kilobytes_uploaded,
                          kMostUnsigned, &changes->kilobytes_uploaded);
    case ReadBack::kKilobytesDownloaded:
      return read_counter(line, written, before.kilobytes_downloaded,
                          kMostUnsigned, &changes->kilobytes_downloaded);
    case ReadBack::kFilesUploaded:
      return read_counter(line, written, before.files_uploaded, kMostUnsigned,
                          &changes->files_uploaded);
    case ReadBack::kFilesDownloaded:
      return read_counter(line, written, before.files_downloaded, kMostUnsigned,
                          &changes->files_downloaded);
  }
  return false;
}

// The door's lines `door`, one a row, judged against `written` and read
// into `changes`, as read_text_door_file says.
Status read_lines(const std::vector<std::string_view>& door, LineTable table,
                  std::size_t shortest,
                  const std::vector<std::string_view>& written,
                  const Caller& before, std::string_view name,
                  DoorFileChanges* changes) {
  if (door.size() < shortest) {
    return failed(Failure::kDoorFileIncomplete, std::string(name));
  }
  const std::size_t judged = std::min(door.size(), table.size());
  // The lines read are judged by their values, as they always were; every
  // other line by its form.
  for (std::size_t i = 0; i < judged; ++i) {
    if (!read_for(table[i].read, before) &&
        !keeps_form(door[i], table[i].form, written[i])) {
      return failed(Failure::kDoorFileOutOfPlace, std::string(name));
    }
  }
  DoorFileChanges found;
  for (std::size_t i = 0; i < judged; ++i) {
    if (read_for(table[i].read, before) &&
        !read_value(table[i].read, door[i], written[i], before, &found)) {
      return failed(Failure::kDoorFileIncomplete, std::string(name));
    }
  }
  *changes = found;
  return ok_status();
}

// Whether `first` and `second`, two lines of the door's, are the line -i
// wrote as `written` over two lines: a part of it, then the rest; letters
// in either case, trailing blanks aside.
bool split_over_two(std::string_view first, std::string_view second,
                    std::string_view written) {
  const std::string_view whole = without_trailing_blanks(written);
  if (first.empty() || first.size() >= whole.size()) return false;
  return same_ignoring_case(first, whole.substr(0, first.size())) &&
         same_ignoring_case(without_trailing_blanks(second),
                            whole.substr(first.size()));
}

// The door's lines `door` with the move `kit` taken back into `restored`,
// one line a row: a row split over two lines as -i wrote it, a row left
// out as -i wrote it, since no line holds it. False when `door` does not
// hold exactly that move.
bool as_the_kit_wrote(const std::vector<std::string_view>& door, KitRewrite kit,
                      const std::vector<std::string_view>& written,
                      std::vector<std::string_view>* restored) {
  const std::size_t at = kit.line - 1;
  switch (kit.move) {
    case KitMove::kNone:
      return false;
    case KitMove::kSplit:
      if (door.size() < at + 2 ||
          !split_over_two(door[at], door[at + 1], written[at])) {
        return false;
      }
      restored->assign(door.begin(), door.begin() + static_cast<long>(at));
      restored->push_back(written[at]);
      restored->insert(restored->end(),
                       door.begin() + static_cast<long>(at + 2), door.end());
      return true;
    case KitMove::kDropped:
      if (door.size() + 1 != written.size()) return false;
      restored->assign(door.begin(), door.begin() + static_cast<long>(at));
      restored->push_back(written[at]);
      restored->insert(restored->end(), door.begin() + static_cast<long>(at),
                       door.end());
      return true;
  }
  return false;
}

}  // namespace

bool keeps_form(std::string_view line, LineForm form,
                std::string_view written) {
  switch (form) {
    case LineForm::kNumber:
      return loose_whole_number(line);
    case LineForm::kYesNo:
      return one_of_pair(line, "Y", "N");
    case LineForm::kTrueFalse:
      return one_of_pair(line, "TRUE", "FALSE");
    case LineForm::kColorMono:
      return one_of_pair(line, "COLOR", "MONO");
    case LineForm::kDate:
      return fits_layout(line, "99/99/99");
    case LineForm::kTime:
      return fits_layout(line, "99:99");
    case LineForm::kName:
      return reads_as_name(line, written);
    case LineForm::kAsWritten:
      return same_ignoring_case(without_trailing_blanks(line),
                                without_trailing_blanks(written));
    case LineForm::kText:
      return true;
  }
  return false;
}

Status read_text_door_file(std::string_view door_text, LineTable table,
                           std::size_t shortest, KitRewrite kit,
                           const Caller& before, std::string_view name,
                           DoorFileChanges* changes) {
  const std::vector<std::string_view> door = split_lines(door_text);
  const std::string written_text = render_lines(table, before);
  const std::vector<std::string_view> written = split_lines(written_text);
  const Status whole =
      read_lines(door, table, shortest, written, before, name, changes);
  std::vector<std::string_view> restored;
  if (whole.ok() || !as_the_kit_wrote(door, kit, written, &restored)) {
    return whole;
  }
  // The kit's file with its lines back on their rows is judged as a whole
  // file is; one that still fails is told as the file the door left.
  const Status as_the_kit_meant =
      read_lines(restored, table, shortest, written, before, name, changes);
  return as_the_kit_meant.ok() ? as_the_kit_meant : whole;
}

}  // namespace varnex
