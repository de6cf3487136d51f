/*
 * Checks two separate lookups with tables of expected values: from a privilege class to its level
 * and name, and from a numeric level to the name of its band. They are not inverses: class -2 has
 * level 0 and the name TWIT, while level 0 is named HIDDEN.
 */
#include "maximus/privilege.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace varnex {
namespace {

TEST(Privilege, ClassTable) {
  static const struct {
    Privilege privilege;
    // Empty means no such class, which differs from the real level 0 of classes -2 and 11.
    std::optional<std::uint16_t> level;
    const char* name;
    std::uint16_t door_level;  // the level every door file carries
  } cases[] = {
      {-2, 0, "TWIT", 0},
      {0, 10, "DISGRACE", 10},
      {1, 20, "LIMITED", 20},
      {2, 30, "NORMAL", 30},
      {3, 40, "WORTHY", 40},
      {4, 50, "PRIVIL", 50},
      {5, 60, "FAVORED", 60},
      {6, 70, "EXTRA", 70},
      {7, 80, "CLERK", 80},
      {8, 90, "ASSTSYSOP", 90},
      {10, 100, "SYSOP", 100},
      {11, 0, "HIDDEN", 0},
      // No class: no level, no name, a door level of 0.
      {-1, std::nullopt, "", 0},
      {9, std::nullopt, "", 0},
      {-3, std::nullopt, "", 0},
      {12, std::nullopt, "", 0},
      {-32768, std::nullopt, "", 0},
      {32767, std::nullopt, "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.privilege);
    EXPECT_EQ(privilege_to_level(c.privilege), c.level);
    EXPECT_EQ(privilege_name(c.privilege), c.name);
    // Here that difference disappears: an unknown class falls back to 0.
    EXPECT_EQ(privilege_to_level(c.privilege).value_or(0), c.door_level);
  }
}

// A band starts at a multiple of ten and runs through the nine levels above it, so 89 is still
// CLERK and 90 is ASSTSYSOP. The names end in a newline, unlike those of privilege_name.
TEST(Privilege, LevelNameBands) {
  static const struct {
    std::uint16_t level;
    const char* name;
  } cases[] = {
      {0, "HIDDEN\n"},      {9, "HIDDEN\n"},     {10, "DISGRACE\n"},
      {19, "DISGRACE\n"},   {20, "LIMITED\n"},   {30, "NORMAL\n"},
      {40, "WORTHY\n"},     {50, "PRIVIL\n"},    {60, "FAVORED\n"},
      {70, "EXTRA\n"},      {80, "CLERK\n"},     {89, "CLERK\n"},
      {90, "ASSTSYSOP\n"},  {99, "ASSTSYSOP\n"}, {100, "SYSOP\n"},
      {109, "SYSOP\n"},     {110, "Unknown\n"},  {200, "Unknown\n"},
      {65535, "Unknown\n"},  // a negative level compares as unsigned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    EXPECT_EQ(level_name(c.level), c.name);
  }
}

}  // namespace
}  // namespace varnex
