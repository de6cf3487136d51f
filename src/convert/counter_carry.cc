/*
 * Rebuilds wide counters from a door's 16-bit values: the low half alone is ambiguous, so the
 * nearest fitting value wins, while signed daily kilobytes carry a difference instead.
 */
#include "convert/counter_carry.h"

#include <algorithm>
#include <limits>

namespace varnex {

std::int64_t carry_counter(std::int64_t before, std::uint16_t from_door,
                           std::int64_t top) {
  constexpr std::int64_t kWrap = 0x10000;
  // Tested before negatives become 0 below, so an untouched negative value survives.
  if ((before & 0xFFFF) == from_door) return before;
  const std::int64_t from = before < 0 ? 0 : before;
  const auto distance = [from](std::int64_t value) {
    return value > from ? value - from : from - value;
  };
  // The three values with the door's low 16 bits around `from`, largest
  // first, so that a tie keeps the larger.
  const std::int64_t middle = (from & ~std::int64_t{0xFFFF}) | from_door;
  std::int64_t best = -1;
  // From 65,530 with 10 from the door, -65,526 is dropped and 65,546, only 16 away, beats 10.
  for (const std::int64_t candidate :
       {middle + kWrap, middle, middle - kWrap}) {
    if (candidate < 0 || candidate > top) continue;
    if (best < 0 || distance(candidate) < distance(best)) best = candidate;
  }
  // Still -1 when no candidate lies within 0 to `top`.
  return best;
}

std::int64_t carry_text_counter(std::int64_t before, std::int64_t from_door,
                                std::int64_t top) {
  if (from_door > 0xFFFF) return from_door;
  return carry_counter(before, static_cast<std::uint16_t>(from_door), top);
}

std::int32_t carry_kilobytes_today(std::int32_t before,
                                   std::int16_t from_door) {
  const auto written = static_cast<std::int16_t>(before);
  // 32,767 written and -32,759 read back differ by -65,526, which wraps to 10 more kilobytes.
  const auto change = static_cast<std::int16_t>(
      static_cast<std::uint16_t>(from_door - written));
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(
      std::int64_t{before} + change, std::numeric_limits<std::int32_t>::min(),
      std::numeric_limits<std::int32_t>::max()));
}

std::int16_t credit_minutes(std::int16_t minutes_left, std::int64_t credit) {
  // Summed in 64 bits, then clamped before narrowing.
  return static_cast<std::int16_t>(
      std::clamp<std::int64_t>(minutes_left + credit, -32768, 32767));
}

}  // namespace varnex
