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

constexpr DropFileFormat kFormats[] = {
    {.name = kExitInfoName,
     .write = exit_info_file,
     .read = nullptr,
     .written = Written::kAlways,
     .holds_password = true,
     .shows_now = false},
    {.name = "DOOR.SYS",
     .write = door_sys_text,
     .read = read_door_sys,
     .written = Written::kNamed,
     .holds_password = true,
     .shows_now = true},
    {.name = "DOOR32.SYS",
     .write = door32_sys_text,
     .read = nullptr,
     .written = Written::kNamed,
     .holds_password = false,
     .shows_now = false},
    {.name = "CHAIN.TXT",
     .write = chain_txt_text,
     .read = read_chain_txt,
     .written = Written::kNamed,
     .holds_password = false,
     .shows_now = true},
    {.name = "CALLINFO.BBS",
     .write = callinfo_bbs_text,
     .read = nullptr,
     .written = Written::kNamed,
     .holds_password = true,
     .shows_now = true},
    {.name = "SFDOORS.DAT",
     .write = sfdoors_dat_text,
     .read = read_sfdoors_dat,
     .written = Written::kNamed,
     .holds_password = true,
     .shows_now = true},
    {.name = "TRIBBS.SYS",
     .write = tribbs_sys_text,
     .read = nullptr,
     .written = Written::kNamed,
     .holds_password = true,
     .shows_now = false},
    {.name = "DOORFILE.SR",
     .write = doorfile_sr_text,
     .read = nullptr,
     .written = Written::kNamed,
     .holds_password = false,
     .shows_now = false},
    {.name = "PCBOARD.SYS",
     .write = pcboard_sys_file,
     .read = nullptr,
     .written = Written::kNamed,
     .holds_password = true,
     .shows_now = true},
    {.name = "USERS.SYS",
     .write = users_sys_file,
     .read = read_users_sys,
     .written = Written::kWithTheRowBefore,
     .holds_password = true,
     .shows_now = false},
    // The node's own name, for doors told their node; the same lines.
    {.name = "DORINFO?.DEF",
     .write = door_info_text,
     .read = nullptr,
     .written = Written::kNamed,
     .holds_password = false,
     .shows_now = false},
    {.name = "DORINFO1.DEF",
     .write = door_info_text,
     .read = nullptr,
     .written = Written::kAlways,
     .holds_password = false,
     .shows_now = false},
};

constexpr std::size_t kRows = std::size(kFormats);
// A row -f did not name is one without a spelling (NamedFormats).
static_assert(std::none_of(std::begin(kFormats), std::end(kFormats),
                           [](const DropFileFormat& format) {
                             return format.name.empty();
                           }),
              "every format has a name");
constexpr std::string_view kNodeCharacters =
    "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// The node characters named, bit n for character n, so that they are
// taken in order by counting zeros.
using NodeBits = std::uint64_t;
static_assert(kNodeCharacters.size() <= 64, "a bit for each node character");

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
// each the spelling of its last naming (a row not named has none: no name
// in the table is empty).
struct NamedFormats {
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
    const bool is_named = !by_f.row_names[naming].empty();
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
