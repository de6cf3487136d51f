#include "maximus/privilege.h"

namespace varnex {
namespace {

struct PrivilegeClass {
  Privilege value;
  std::string_view name;
  std::uint16_t level;
};

constexpr PrivilegeClass kClasses[] = {
    {privilege::kTwit, "TWIT", 0},
    {privilege::kDisgrace, "DISGRACE", 10},
    {privilege::kLimited, "LIMITED", 20},
    {privilege::kNormal, "NORMAL", 30},
    {privilege::kWorthy, "WORTHY", 40},
    {privilege::kPrivil, "PRIVIL", 50},
    {privilege::kFavored, "FAVORED", 60},
    {privilege::kExtra, "EXTRA", 70},
    {privilege::kClerk, "CLERK", 80},
    {privilege::kAsstSysop, "ASSTSYSOP", 90},
    {privilege::kSysop, "SYSOP", 100},
    {privilege::kHidden, "HIDDEN", 0},
};

// Searched by value because the values cannot serve as an index: they start at -2 and skip -1 and
// 9. Null means no class, which both callers test for.
const PrivilegeClass* find_class(Privilege privilege) {
  for (const PrivilegeClass& entry : kClasses) {
    if (entry.value == privilege) return &entry;
  }
  return nullptr;
}

}  // namespace

std::optional<std::uint16_t> privilege_to_level(Privilege privilege) {
  const PrivilegeClass* entry = find_class(privilege);
  // Kept apart from level 0, which TWIT and HIDDEN really have.
  if (entry == nullptr) return std::nullopt;
  return entry->level;
}

std::string_view privilege_name(Privilege privilege) {
  const PrivilegeClass* entry = find_class(privilege);
  return entry == nullptr ? std::string_view() : entry->name;
}

std::string_view level_name(std::uint16_t level) {
  // Each band of ten opens at the level of the class it is named after.
  static constexpr std::string_view kBands[] = {
      "HIDDEN\n", "DISGRACE\n",  "LIMITED\n", "NORMAL\n",
      "WORTHY\n", "PRIVIL\n",    "FAVORED\n", "EXTRA\n",
      "CLERK\n",  "ASSTSYSOP\n", "SYSOP\n"};
  const std::size_t band = level / 10u;
  return band < std::size(kBands) ? kBands[band] : "Unknown\n";
}

Privilege class_for_level(std::uint16_t level) {
  static constexpr Privilege kBands[] = {
      privilege::kTwit,    privilege::kDisgrace, privilege::kLimited,
      privilege::kNormal,  privilege::kWorthy,   privilege::kPrivil,
      privilege::kFavored, privilege::kExtra,    privilege::kClerk};
  const std::size_t band = level / 10u;
  // Level 89 gives band 8, the last entry. level_to_privilege() handles 90 and above itself and
  // does not ask here.
  return band < std::size(kBands) ? kBands[band] : privilege::kClerk;
}

Privilege level_to_privilege(std::uint16_t level, Privilege current) {
  if (level == privilege_to_level(current).value_or(0)) return current;
  return level < kLowestSysopLevel ? class_for_level(level) : current;
}

std::string_view maximus3_class_name(std::uint16_t level) {
  static constexpr struct {
    std::uint16_t level;
    std::string_view name;
  } kClasses[] = {{65535, "HIDDEN"}, {100, "SYSOP"}, {90, "ASSTSYSOP"},
                  {80, "CLERK"},     {70, "EXTRA"},  {60, "FAVORED"},
                  {50, "PRIVIL"},    {40, "WORTHY"}, {30, "NORMAL"},
                  {20, "LIMITED"},   {10, "DEMOTED"}};
  // The entries run from high to low, so the first match is the highest class reached: 95 fails
  // 65535 and 100 and stops at 90, ASSTSYSOP. Below 10 nothing matches.
  for (const auto& entry : kClasses) {
    if (level >= entry.level) return entry.name;
  }
  return "TRANSIENT";
}

}  // namespace varnex
