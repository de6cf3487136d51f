#include "dropfiles/drop_file_formats.h"

#include <algorithm>
#include <array>
#include <optional>

#include "dropfiles/callinfo_bbs.h"
#include "dropfiles/chain_txt.h"
#include "dropfiles/door32_sys.h"
#include "dropfiles/door_info.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/doorfile_sr.h"
#include "dropfiles/exit_info.h"
#include "dropfiles/pcboard_sys.h"
#include "dropfiles/sfdoors_dat.h"
#include "dropfiles/tribbs_sys.h"
#include "dropfiles/users_sys.h"

namespace varnex {
namespace {

//   name, writer, reader, written, holds the password, shows the time
constexpr DropFileFormat kFormats[] = {
    {kExitInfoName, exit_info_file, nullptr, Written::kAlways, true, false},
    {"DOOR.SYS", door_sys_text, read_door_sys, Written::kNamed, true, true},
    {"DOOR32.SYS", door32_sys_text, nullptr, Written::kNamed, false, false},
    {"CHAIN.TXT", chain_txt_text, read_chain_txt, Written::kNamed, false, true},
    {"CALLINFO.BBS", callinfo_bbs_text, nullptr, Written::kNamed, true, true},
    {"SFDOORS.DAT", sfdoors_dat_text, read_sfdoors_dat, Written::kNamed, true,
     true},
    {"TRIBBS.SYS", tribbs_sys_text, nullptr, Written::kNamed, true, false},
    {"DOORFILE.SR", doorfile_sr_text, nullptr, Written::kNamed, false, false},
    {"PCBOARD.SYS", pcboard_sys_file, nullptr, Written::kNamed, true, true},
    {"USERS.SYS", users_sys_file, read_users_sys, Written::kWithNamed, true,
     false},
    // The node's own name, for doors told their node; the same lines.
    {"DORINFO?.DEF", door_info_text, nullptr, Written::kNamed, false, false},
    {"DORINFO1.DEF", door_info_text, nullptr, Written::kAlways, false, false},
};

// Which rows are patterns (DORINFO?.DEF), found once when compiling.
constexpr std::size_t kRows = std::size(kFormats);
constexpr auto kIsPattern = [] {
  std::array<bool, kRows> pattern{};
  for (std::size_t row = 0; row < kRows; ++row) {
    pattern[row] = kFormats[row].name.find('?') != std::string_view::npos;
  }
  return pattern;
}();

char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool is_node_character(char c) {
  return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// Whether `given` spells `format`'s name in any case; `node` gets the node
// character a "?" matched.
bool spells(std::string_view given, const DropFileFormat& format, char* node) {
  if (given.size() != format.name.size()) return false;
  for (std::size_t i = 0; i < given.size(); ++i) {
    const char c = upper(given[i]);
    if (format.name[i] == '?') {
      if (!is_node_character(c)) return false;
      *node = c;
    } else if (c != format.name[i]) {
      return false;
    }
  }
  return true;
}

// The name of `format` as written: the node character in place of "?", all
// in lower case when `lower_case`.
std::string written_name(const DropFileFormat& format, char node,
                         bool lower_case) {
  std::string name(format.name);
  std::replace(name.begin(), name.end(), '?', node);
  if (lower_case) std::transform(name.begin(), name.end(), name.begin(), lower);
  return name;
}

bool all_lower_case(std::string_view name) {
  return std::none_of(name.begin(), name.end(),
                      [](char c) { return c >= 'A' && c <= 'Z'; });
}

// What -f said of one row: whether it was named, and in which case; for a
// node name, by node character.
struct Naming {
  bool named = false;
  bool lower_case = false;
};
constexpr std::string_view kNodeCharacters =
    "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

}  // namespace

std::span<const DropFileFormat> drop_file_formats() { return kFormats; }

Status choose_drop_files(std::span<const std::string> given,
                         std::vector<ChosenDropFile>* chosen) {
  Naming rows[kRows];
  // By node character, for the one row named by node (DORINFOx.DEF).
  Naming nodes[kNodeCharacters.size()];
  for (const std::string& name : given) {
    // An exact name goes before a pattern: DORINFO1.DEF is its own row.
    bool known = false;
    for (const bool pattern : {false, true}) {
      for (std::size_t row = 0; row < kRows && !known; ++row) {
        const DropFileFormat& format = kFormats[row];
        char node = '\0';
        if (name.size() != format.name.size() ||
            format.written == Written::kWithNamed ||
            kIsPattern[row] != pattern || !spells(name, format, &node)) {
          continue;
        }
        known = true;
        Naming& naming =
            pattern ? nodes[kNodeCharacters.find(node)] : rows[row];
        naming = {true, all_lower_case(name)};
      }
    }
    if (!known) return failed(Failure::kUnknownDropFile, name);
  }
  chosen->clear();
  chosen->reserve(kRows);
  for (std::size_t row = 0; row < kRows; ++row) {
    const DropFileFormat& format = kFormats[row];
    if (kIsPattern[row]) {
      for (std::size_t n = 0; n < kNodeCharacters.size(); ++n) {
        if (!nodes[n].named) continue;
        chosen->push_back(
            {&format,
             written_name(format, kNodeCharacters[n], nodes[n].lower_case),
             nodes[n].lower_case});
      }
      continue;
    }
    // A companion takes the case of the file it is written with.
    if (format.written == Written::kWithNamed) rows[row] = rows[row - 1];
    if (format.written != Written::kAlways && !rows[row].named) continue;
    chosen->push_back({&format,
                       written_name(format, '\0', rows[row].lower_case),
                       rows[row].lower_case});
  }
  return ok_status();
}

}  // namespace varnex
