#include "dropfiles/door_file_reader.h"

#include <limits>

#include "byte_image.h"
#include "convert/counter_carry.h"
#include "dropfiles/text_lines.h"

namespace varnex {

bool lines_in_place(std::span<const std::string_view> door,
                    std::span<const std::string_view> written,
                    std::initializer_list<std::size_t> lines) {
  for (const std::size_t line : lines) {
    if (line > door.size() || line > written.size()) continue;
    if (!same_ignoring_case(door[line - 1], written[line - 1])) return false;
  }
  return true;
}

std::optional<std::int64_t> changed_counter(std::string_view door,
                                            std::string_view written,
                                            std::int64_t before,
                                            std::int64_t top, bool* valid) {
  const std::optional<std::int64_t> value = door_number(door, 0, top);
  if (!value) {
    *valid = false;
    return std::nullopt;
  }
  const std::optional<std::int64_t> was =
      door_number(written, std::numeric_limits<std::int64_t>::min(),
                  std::numeric_limits<std::int64_t>::max());
  if (was && *was == *value) return std::nullopt;
  return carry_text_counter(before, *value, top);
}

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

void DoorFileReader::counters(const CounterLines& lines, const Caller& before,
                              DoorFileChanges* changes) {
  constexpr std::int64_t kMostUnsigned = 0xFFFFFFFF;
  constexpr std::int64_t kMostSigned = 0x7FFFFFFF;  // kilobytes today
  if (lines.kilobytes_today != 0) {
    count(lines.kilobytes_today, before.kilobytes_today,
          &changes->kilobytes_today, kMostSigned);
  }
  if (lines.kilobytes_uploaded != 0) {
    count(lines.kilobytes_uploaded, before.kilobytes_uploaded,
          &changes->kilobytes_uploaded, kMostUnsigned);
  }
  if (lines.kilobytes_downloaded != 0) {
    count(lines.kilobytes_downloaded, before.kilobytes_downloaded,
          &changes->kilobytes_downloaded, kMostUnsigned);
  }
  if (!before.has_file_counts) return;
  if (lines.files_uploaded != 0) {
    count(lines.files_uploaded, before.files_uploaded, &changes->files_uploaded,
          kMostUnsigned);
  }
  if (lines.files_downloaded != 0) {
    count(lines.files_downloaded, before.files_downloaded,
          &changes->files_downloaded, kMostUnsigned);
  }
}

void DoorFileReader::level(std::size_t line, DoorFileChanges* changes) {
  // A level is no counter: 16 bits in every record, taken as it stands.
  if (!status_.ok()) return;
  const std::optional<std::int64_t> value =
      door_number(door_[line - 1], 0, 65535);
  if (!value) {
    status_ = failed(Failure::kDoorFileIncomplete, name_);
    return;
  }
  const std::optional<std::int64_t> was =
      door_number(written_[line - 1], 0, 65535);
  if (!was || *was != *value)
    changes->level = static_cast<std::uint16_t>(*value);
}

void DoorFileReader::time_credit(std::size_t line, DoorFileChanges* changes) {
  if (!status_.ok()) return;
  const std::optional<std::int64_t> value =
      door_number(door_[line - 1], -32768, 32767);
  if (!value) {
    status_ = failed(Failure::kDoorFileIncomplete, name_);
    return;
  }
  if (*value != 0) changes->time_credit = static_cast<std::int16_t>(*value);
}

}  // namespace varnex
