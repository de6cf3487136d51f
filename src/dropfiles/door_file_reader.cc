#include "dropfiles/door_file_reader.h"

#include <algorithm>

#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// Minutes left is a signed 16-bit field; seconds are its minutes times 60.
constexpr std::int64_t kMostMinutes = 32767;
constexpr std::int64_t kMostSeconds = kMostMinutes * 60 + 59;

}  // namespace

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

std::optional<std::int64_t> DoorFileReader::changed(std::size_t line,
                                                    std::int64_t low,
                                                    std::int64_t high) {
  if (!status_.ok()) return std::nullopt;
  const std::optional<std::int64_t> value =
      door_number(door_[line - 1], low, high);
  if (!value) {
    status_ = failed(Failure::kDoorFileIncomplete, name_);
    return std::nullopt;
  }
  const std::optional<std::int64_t> was =
      door_number(written_[line - 1], std::numeric_limits<std::int64_t>::min(),
                  std::numeric_limits<std::int64_t>::max());
  if (was && *was == *value) return std::nullopt;
  return value;
}

void DoorFileReader::level(std::size_t line, DoorFileChanges* changes) {
  if (const auto value = changed(line, 0, 65535)) {
    changes->level = static_cast<std::uint16_t>(*value);
  }
}

bool DoorFileReader::minutes_left(std::size_t line, const Caller& before,
                                  DoorFileChanges* changes) {
  const auto value = changed(line, 0, kMostMinutes);
  if (!value) return false;
  // Counted from what -i wrote, as for seconds.
  set_minutes_left(before, *value - written_number(line), changes);
  return true;
}

void DoorFileReader::seconds_left(std::size_t line, const Caller& before,
                                  DoorFileChanges* changes) {
  if (const auto value = changed(line, 0, kMostSeconds)) {
    // Whole minutes, rounded down, counted from what -i wrote (whole
    // minutes too), which door kits' limits may have cut below the
    // record's time.
    set_minutes_left(before, *value / 60 - written_number(line) / 60, changes);
  }
}

std::int64_t DoorFileReader::written_number(std::size_t line) const {
  return door_number(written_[line - 1],
                     std::numeric_limits<std::int64_t>::min(),
                     std::numeric_limits<std::int64_t>::max())
      .value_or(0);
}

void DoorFileReader::set_minutes_left(const Caller& before, std::int64_t change,
                                      DoorFileChanges* changes) {
  if (change == 0) return;
  const std::int64_t left =
      std::clamp<std::int64_t>(before.minutes_left + change, -32768, 32767);
  changes->minutes_left = static_cast<std::int16_t>(left);
}

}  // namespace varnex
