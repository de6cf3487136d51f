/*
 * Compares a door's rewritten text with the text written for the same record and passes on only
 * the values that differ. The constructor splits both texts and checks the length,
 * require_in_place then checks the fixed lines, and the value readers all go through number, which
 * gives nothing once status_ has failed, so the first failure is the one kept. Changes found
 * before a failure stay in DoorFileChanges, so status must be looked at before they are used.
 */
#include "dropfiles/door_file_reader.h"

#include <limits>

#include "byte_image.h"
#include "convert/counter_carry.h"
#include "dropfiles/text_lines.h"

namespace varnex {

namespace {

// Whether each of `lines` (1-based) of the door's file reads as the line
// -i wrote, the ASCII letters in either case. A line past the end of the
// door's file is not judged: door kits also write shorter forms.
bool lines_in_place(std::span<const std::string_view> door,
                    std::span<const std::string_view> written,
                    std::initializer_list<std::size_t> lines) {
  for (const std::size_t line : lines) {
    if (line > door.size() || line > written.size()) continue;
    if (!same_ignoring_case(door[line - 1], written[line - 1])) return false;
  }
  return true;
}

}  // namespace

// Members are initialised in the order of their declaration, so written_text_ must stay declared
// before written_, whose views point into it. The views in door_ point into the caller's text,
// which must outlive the reader.
DoorFileReader::DoorFileReader(std::string_view door_text, std::string written,
                               std::string_view name, std::size_t needed_lines)
    : written_text_(std::move(written)),
      door_(split_lines(door_text)),
      written_(split_lines(written_text_)),
      name_(name) {
  if (door_.size() < needed_lines) {
    status_ = failed(Failure::kDoorFileIncomplete, name_);
  }
}

void DoorFileReader::require_in_place(
    std::initializer_list<std::size_t> lines) {
  if (status_.ok() && !lines_in_place(door_, written_, lines)) {
    status_ = failed(Failure::kDoorFileOutOfPlace, name_);
  }
}

// `line` must be from 1 to the constructor's needed_lines: that length check is what keeps the
// index into door_ in range.
std::optional<std::int64_t> DoorFileReader::number(std::size_t line,
                                                   std::int64_t low,
                                                   std::int64_t high) {
  if (!status_.ok()) return std::nullopt;
  const std::optional<std::int64_t> value =
      door_number(door_[line - 1], low, high);
  if (!value) status_ = failed(Failure::kDoorFileIncomplete, name_);
  return value;
}

std::optional<std::int64_t> DoorFileReader::changed_counter(std::size_t line,
                                                            std::int64_t before,
                                                            std::int64_t top) {
  if (line == 0) return std::nullopt;
  const std::optional<std::int64_t> value = number(line, 0, top);
  if (!value) return std::nullopt;
  // Read with the widest limits, since this is only the value to compare with. Numbers are
  // compared, not text, so "0012" in place of "12" is no change.
  const std::optional<std::int64_t> was =
      door_number(written_[line - 1], std::numeric_limits<std::int64_t>::min(),
                  std::numeric_limits<std::int64_t>::max());
  // The comparison is with the written line, not with `before`, as the two can differ: if -5 was
  // written as 0 and the door left 0, the record keeps its -5.
  if (was == value) return std::nullopt;
  return carry_text_counter(before, *value, top);
}

void DoorFileReader::counters(const CounterLines& lines, const Caller& before,
                              DoorFileChanges* changes) {
  constexpr std::int64_t kMostUnsigned = 0xFFFFFFFF;
  constexpr std::int64_t kMostSigned = 0x7FFFFFFF;  // kilobytes today
  count(lines.kilobytes_today, before.kilobytes_today,
        &changes->kilobytes_today, kMostSigned);
  count(lines.kilobytes_uploaded, before.kilobytes_uploaded,
        &changes->kilobytes_uploaded, kMostUnsigned);
  count(lines.kilobytes_downloaded, before.kilobytes_downloaded,
        &changes->kilobytes_downloaded, kMostUnsigned);
  // Without file counts in the record these lines are not parsed at all, so text there cannot fail
  // the file.
  if (!before.has_file_counts) return;
  count(lines.files_uploaded, before.files_uploaded, &changes->files_uploaded,
        kMostUnsigned);
  count(lines.files_downloaded, before.files_downloaded,
        &changes->files_downloaded, kMostUnsigned);
}

void DoorFileReader::level(std::size_t line, DoorFileChanges* changes) {
  // A level is no counter: 16 bits in every record, taken as it stands.
  const std::optional<std::int64_t> value = number(line, 0, 65535);
  if (value && door_number(written_[line - 1], 0, 65535) != value) {
    changes->level = static_cast<std::uint16_t>(*value);
  }
}

// Unlike a level, a credit is not compared with the written line: any number but 0 counts.
void DoorFileReader::time_credit(std::size_t line, DoorFileChanges* changes) {
  const std::optional<std::int64_t> value = number(line, -32768, 32767);
  if (value && *value != 0) {
    changes->time_credit = static_cast<std::int16_t>(*value);
  }
}

}  // namespace varnex
