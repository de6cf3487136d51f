// How a door's counters come back into the last-user record's wider
// fields: the door saw 16 bits of them in EXITINFO.BBS, and a door built
// with 16-bit numbers writes back only the low half of what a text file
// gave it. Pure arithmetic, shared by the readers of every drop file.
#ifndef VARNEX_CONVERT_COUNTER_CARRY_H_
#define VARNEX_CONVERT_COUNTER_CARRY_H_

#include <cstdint>

namespace varnex {

// A counter of the last-user record after a door saw only its low 16 bits.
// `before` is the record's value, `from_door` the door's, `top` the largest
// value the field holds. When the door's value is the low 16 bits of
// `before`, the door did not touch it and `before` comes back as it was.
// Otherwise the result is the value from 0 to `top` with `from_door` as its
// low 16 bits that lies nearest to `before` (a negative `before` counting as
// 0); of two as near, the larger.
std::int64_t carry_counter(std::int64_t before, std::uint16_t from_door,
                           std::int64_t top);

// A counter a door wrote in a text file, from 0 to `top`. A door built with
// 16-bit numbers writes back the low 16 bits of what it read, so a value
// below 65,536 goes through carry_counter; a larger one no such door can
// have written, and is taken as it stands.
std::int64_t carry_text_counter(std::int64_t before, std::int64_t from_door,
                                std::int64_t top);

// Kilobytes downloaded today after a door changed EXITINFO.BBS's signed
// 16-bit copy of `before`: the door's change is the 16-bit difference from
// what -i wrote (-32,768 to 32,767), added to `before` within the signed
// 32-bit range. A door that gives back more than the caller took today
// leaves a negative count, as Maximus does.
std::int32_t carry_kilobytes_today(std::int32_t before, std::int16_t from_door);

// The minutes left after a door's time credit, within the signed 16-bit
// field.
std::int16_t credit_minutes(std::int16_t minutes_left, std::int64_t credit);

}  // namespace varnex

#endif  // VARNEX_CONVERT_COUNTER_CARRY_H_
