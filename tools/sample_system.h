// A small Maximus system made from nothing: a MAX.PRM and a last-user
// record, for the demonstration and the tests.
#ifndef VARNEX_TOOLS_SAMPLE_SYSTEM_H_
#define VARNEX_TOOLS_SAMPLE_SYSTEM_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "maximus/last_user_record.h"

namespace varnex {

struct PrmFields {
  std::string system_path;
  std::string sysop_name;
  std::string system_name;
  std::int16_t port = 0;
  // Where the string area starts; the head is 793 bytes.
  std::uint16_t string_area_at = 793;
};

// MAX.PRM bytes: the head with the four fields set, then the string area
// with the three texts, zero-terminated, in the order sysop name, system
// name, system path.
std::vector<std::uint8_t> make_prm_image(const PrmFields& fields);

// The sample system's MAX.PRM: sysop Erik Johan Sandberg, system The
// Lighthouse BBS, port 1 (COM2), and the given system path.
PrmFields sample_prm_fields(const std::string& system_path);

// A caller whose values show every field the program reads.
LastUserRecord sample_caller();

// The longest caller's name: the record's 36-byte field keeps its zero.
inline constexpr std::size_t kSampleCallerNameMaxChars = 35;

// Gives the caller of `record` another name, of at most
// kSampleCallerNameMaxChars characters; the rest of the field is zero.
void set_sample_caller_name(LastUserRecord& record, std::string_view name);

// The head Maximus 3 compiles into MAX.PRM: 829 bytes, the string area
// right after it.
inline constexpr std::uint16_t kMaximus3PrmHeaderSize = 829;

// The sample system's MAX.PRM as Maximus 3 writes it.
PrmFields sample_maximus3_prm_fields(const std::string& system_path);

// The sample caller in Maximus 3's 460-byte record, with a level of 55
// (no default class: it lies between PRIVIL at 50 and FAVORED at 60) and
// the fields only that record has.
LastUserRecord sample_maximus3_caller();

// The bytes of a record as its last-user file holds it: 240, or 460 for a
// Maximus 3 record.
std::vector<std::uint8_t> file_bytes(const LastUserRecord& record);

}  // namespace varnex

#endif  // VARNEX_TOOLS_SAMPLE_SYSTEM_H_
