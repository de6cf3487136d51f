#include "dropfiles/drop_file_formats.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>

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
    {"USERS.SYS", users_sys_file, read_users_sys, Written::kWithTheRowBefore,
     true, false},
    // The node's own name, for doors told their node; the same lines.
    {"DORINFO?.DEF", door_info_text, nullptr, Written::kNamed, false, false},
    {"DORINFO1.DEF", door_info_text, nullptr, Written::kAlways, false, false},
};

constexpr std::size_t kRows = std::size(kFormats);
constexpr std::string_view kNodeCharacters =
    "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// Rows of the table, or node characters: bit n for row (or character) n.
using RowBits = std::uint16_t;
using NodeBits = std::uint64_t;
static_assert(kRows <= 16 && kNodeCharacters.size() <= 64);

constexpr char upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
constexpr char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The one row whose name is a pattern (DORINFO?.DEF), found when
// compiling.
constexpr std::size_t kPatternRow = [] {
  std::size_t row = 0;
  while (kFormats[row].name.find('?') == std::string_view::npos) ++row;
  return row;
}();

bool is_node_character(char c) {
  return (c >= '1' && c <= '9') || (c >= 'A' && c <= 'Z');
}

// Whether `given` spells `format`'s name in any case, both of one length;
// `node` gets the node character a "?" matched: one of 1-9 or A-Z.
bool spells(std::string_view given, std::string_view format, char* node) {
  for (std::size_t i = 0; i < given.size(); ++i) {
    const char c = upper(given[i]);
    if (format[i] == '?') {
      if (!is_node_character(c)) return false;
      *node = c;
    } else if (c != format[i]) {
      return false;
    }
  }
  return true;
}

bool has_lower_case(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return c >= 'a' && c <= 'z'; });
}
bool has_upper_case(std::string_view name) {
  return std::any_of(name.begin(), name.end(),
                     [](char c) { return c >= 'A' && c <= 'Z'; });
}

// `name` in the case of `model`, a name of another length, part by part
// (before and after the "."): a part of `model` with no capital is written
// in lower case, one with no small letter in upper case, any other with
// its first letter a capital and the rest small ("PCBoard.Sys" gives
// "Users.Sys").
std::string in_case_of(std::string_view name, std::string_view model) {
  std::string out(name);
  std::size_t at = 0;
  while (at <= out.size()) {
    const std::size_t end = std::min(out.find('.', at), out.size());
    const std::size_t model_end = std::min(model.find('.'), model.size());
    const std::string_view model_part = model.substr(0, model_end);
    model.remove_prefix(std::min(model_end + 1, model.size()));
    const bool small = !has_upper_case(model_part);
    const bool capital = !has_lower_case(model_part);
    for (std::size_t i = at; i < end; ++i) {
      const bool as_capital = capital || (!small && i == at);
      out[i] = as_capital ? upper(out[i]) : lower(out[i]);
    }
    at = end + 1;
  }
  return out;
}

// What -f named: the rows and the node characters of DORINFOx.DEF, and of
// each the spelling of its last naming.
struct NamedFormats {
  RowBits rows = 0;
  NodeBits nodes = 0;
  std::array<std::string_view, kRows> row_names{};
  std::array<std::string_view, kNodeCharacters.size()> node_names{};
};

// Records `given` in `by_f`; false when no row has that name. An exact
// name goes before the pattern: DORINFO1.DEF is its own row.
bool name_row(std::string_view given, NamedFormats* by_f) {
  char node = '\0';
  bool node_named = false;
  for (std::size_t row = 0; row < kRows; ++row) {
    const DropFileFormat& format = kFormats[row];
    // A file written only with another (USERS.SYS) is no name of -f.
    if (format.written == Written::kWithTheRowBefore ||
        format.name.size() != given.size()) {
      continue;
    }
    if (row == kPatternRow) {
      node_named = spells(given, format.name, &node);
    } else if (spells(given, format.name, &node)) {
      // A later naming sets the case.
      by_f->rows |= static_cast<RowBits>(1u << row);
      by_f->row_names[row] = given;
      return true;
    }
  }
  if (!node_named) return false;
  const std::size_t n = kNodeCharacters.find(node);
  by_f->nodes |= NodeBits{1} << n;
  by_f->node_names[n] = given;
  return true;
}

}  // namespace

std::span<const DropFileFormat> drop_file_formats() { return kFormats; }

Status choose_drop_files(std::span<const std::string_view> given,
                         std::vector<ChosenDropFile>* chosen) {
  NamedFormats by_f;
  for (const std::string_view name : given) {
    if (!name_row(name, &by_f)) {
      return failed(Failure::kUnknownDropFile, std::string(name));
    }
  }
  chosen->clear();
  chosen->reserve(static_cast<std::size_t>(std::popcount(by_f.nodes)) + kRows);
  for (std::size_t row = 0; row < kRows; ++row) {
    const DropFileFormat& format = kFormats[row];
    if (row == kPatternRow) {
      for (NodeBits nodes = by_f.nodes; nodes != 0; nodes &= nodes - 1) {
        const auto n = static_cast<std::size_t>(std::countr_zero(nodes));
        const std::string_view name = by_f.node_names[n];
        chosen->push_back({&format, std::string(name), has_lower_case(name)});
      }
      continue;
    }
    // A companion takes the case of the file it is written with.
    const std::size_t naming =
        format.written == Written::kWithTheRowBefore ? row - 1 : row;
    const bool is_named = (by_f.rows >> naming) & 1;
    if (format.written != Written::kAlways && !is_named) continue;
    if (!is_named) {
      chosen->push_back({&format, std::string(format.name), false});
      continue;
    }
    const std::string_view spelled = by_f.row_names[naming];
    chosen->push_back({&format,
                       naming == row ? std::string(spelled)
                                     : in_case_of(format.name, spelled),
                       has_lower_case(spelled)});
  }
  return ok_status();
}

}  // namespace varnex
