// Privilege classes of the last-user record and the security levels that
// the exit-information and door information files carry instead.
//
//   CLASS      VALUE  LEVEL
//   TWIT          -2      0
//   DISGRACE       0     10
//   LIMITED        1     20
//   NORMAL         2     30
//   WORTHY         3     40
//   PRIVIL         4     50
//   FAVORED        5     60
//   EXTRA          6     70
//   CLERK          7     80
//   ASSTSYSOP      8     90
//   SYSOP         10    100
//   HIDDEN        11      0
//
// -1, 9 and every value below -2 or above 11 are no class and have no
// level.
#ifndef VARNEX_MAXIMUS_PRIVILEGE_H_
#define VARNEX_MAXIMUS_PRIVILEGE_H_

#include <cstdint>
#include <optional>
#include <string_view>

namespace varnex {

using Privilege = std::int16_t;

namespace privilege {
inline constexpr Privilege kTwit = -2;
inline constexpr Privilege kDisgrace = 0;
inline constexpr Privilege kLimited = 1;
inline constexpr Privilege kNormal = 2;
inline constexpr Privilege kWorthy = 3;
inline constexpr Privilege kPrivil = 4;
inline constexpr Privilege kFavored = 5;
inline constexpr Privilege kExtra = 6;
inline constexpr Privilege kClerk = 7;
inline constexpr Privilege kAsstSysop = 8;
inline constexpr Privilege kSysop = 10;
inline constexpr Privilege kHidden = 11;
}  // namespace privilege

// The level of a class; none for a value that is no class.
std::optional<std::uint16_t> privilege_to_level(Privilege privilege);

// The class's name as the status lines show it ("TWIT"); empty for a value
// that is no class.
std::string_view privilege_name(Privilege privilege);

// The name of the band a level falls in, with its line end, for the
// update's status line ("HIDDEN\n" below 10 ... "Unknown\n" from 110).
std::string_view level_name(std::uint16_t level);

// The lowest of the sysop classes' levels (ASSTSYSOP): a door never lifts
// a caller to it or above, and CHAIN.TXT calls a caller at it a co-sysop.
inline constexpr std::uint16_t kLowestSysopLevel = 90;

// The class of a level below 90 by the class table: below 10 TWIT, the
// lowest class (never HIDDEN, the class above SYSOP); 10 to 89 the class
// whose level opens the band of ten (15: DISGRACE).
Privilege class_for_level(std::uint16_t level);

// The class a door's level gives back to the last-user record, whose class
// was `current`:
//   - the level -i gave `current` (0 for a value that is no class): current,
//     so a door that did not touch the level changes nothing;
//   - below 10: TWIT, the lowest class (never HIDDEN, the class above SYSOP);
//   - 10 to 89: the class whose level opens the band of ten (15: DISGRACE);
//   - 90 and above: current, unchanged.
Privilege level_to_privilege(std::uint16_t level, Privilege current);

// Maximus 3 ranks callers by a 16-bit level; its default classes are
// TRANSIENT 0, DEMOTED 10, LIMITED 20, NORMAL 30, WORTHY 40, PRIVIL 50,
// FAVORED 60, EXTRA 70, CLERK 80, ASSTSYSOP 90, SYSOP 100 and HIDDEN 65535.
// The name of the highest of them at or below `level`, as the status lines
// show it.
std::string_view maximus3_class_name(std::uint16_t level);

}  // namespace varnex

#endif  // VARNEX_MAXIMUS_PRIVILEGE_H_
