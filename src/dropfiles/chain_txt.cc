#include "dropfiles/chain_txt.h"

#include "dropfiles/door_file_reader.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"
#include "maximus/privilege.h"

namespace varnex {
namespace {

// A file may end after files downloaded, the last line read.
constexpr std::size_t kShortestFile = 29;

using F = LineForm;
using R = ReadBack;
using C = const Caller&;

std::string_view one_zero(bool flag) { return flag ? "1" : "0"; }

// The co-sysop and sysop lines are in the format's own order (one door kit
// reads them the other way round). The seconds left, which the kit counted
// down, are not what the door gave; the widely used kit writes them as
// "    2820.00". The last call's date may hold any text: the most used kit
// keeps 7 characters of it ("03/15/9"), and the names and paths after it
// tell a file whose lines moved.
constexpr TextLine kLines[] = {
    {1, [](TextLines& o, C c) { o.add(c.user_number); }, F::kNumber},
    {2, [](TextLines& o, C c) { o.add(kit_name(c.alias)); }, F::kName},
    {3, [](TextLines& o, C c) { o.add(kit_name(c.name)); }, F::kName},
    {4, fixed<"">, F::kText},  // call sign
    {5, [](TextLines& o, C c) { o.add(c.age); }, F::kNumber},
    {6, [](TextLines& o, C c) { o.add(std::string_view(&c.sex, 1)); },
     F::kText},                   // "M", "F" or "?"
    {7, fixed<"0">, F::kNumber},  // gold
    {8, [](TextLines& o, C c) { o.add(date_text(c.last_call_date, '/')); },
     F::kText},
    {9, [](TextLines& o, C c) { o.add(text_screen_width(c)); }, F::kNumber},
    {10, [](TextLines& o, C c) { o.add(text_screen_length(c)); }, F::kNumber},
    {11, [](TextLines& o, C c) { o.add(c.level); }, F::kNumber, R::kLevel},
    {12,
     [](TextLines& o, C c) { o.add(one_zero(c.level >= kLowestSysopLevel)); },
     F::kNumber},  // co-sysop
    {13, [](TextLines& o, C c) { o.add(one_zero(c.level >= 100)); },
     F::kNumber},  // sysop
    {14, [](TextLines& o, C c) { o.add(one_zero(c.video != Video::kPlain)); },
     F::kNumber},  // ANSI
    {15, [](TextLines& o, C c) { o.add(one_zero(c.speed != 0)); },
     F::kNumber},  // remote
    {16, [](TextLines& o, C c) { o.add(kit_seconds_left(c)); }, F::kText},
    {17, [](TextLines& o, C c) { o.add(c.system_path); }, F::kAsWritten},
    {18, [](TextLines& o, C c) { o.add(c.system_path); }, F::kAsWritten},
    {19, fixed<"MAX.LOG">, F::kText},
    {20,  // the speed, "KB" for a local call
     [](TextLines& o, C c) {
       if (c.speed != 0) {
         o.add(c.speed);
       } else {
         o.add("KB");
       }
     },
     F::kText},
    {21, [](TextLines& o, C c) { o.add(c.port); }, F::kNumber},
    {22, [](TextLines& o, C c) { o.add(c.system_name); }, F::kName},
    {23, [](TextLines& o, C c) { o.add(c.sysop_name); }, F::kName},
    {24, [](TextLines& o, C c) { o.add(log_on_seconds(c)); }, F::kNumber},
    {25,  // seconds on line
     [](TextLines& o, C c) { o.add(at_least_zero(c.minutes_on_line) * 60); },
     F::kNumber},
    {26, [](TextLines& o, C c) { o.add(c.kilobytes_uploaded); }, F::kNumber,
     R::kKilobytesUploaded},
    {27, [](TextLines& o, C c) { o.add(c.files_uploaded); }, F::kNumber,
     R::kFilesUploaded},
    {28, [](TextLines& o, C c) { o.add(c.kilobytes_downloaded); }, F::kNumber,
     R::kKilobytesDownloaded},
    {29, [](TextLines& o, C c) { o.add(c.files_downloaded); }, F::kNumber,
     R::kFilesDownloaded},
    {30, fixed<"8N1">, F::kText},
};
static_assert(numbered_in_order(kLines));

// The most used door kit's DOS version reads the sysop's name into 15
// bytes: a name of more than 14 characters comes back over two lines
// ("Erik Johan San", "dberg"), every later line one down.
constexpr KitRewrite kKitRewrite = {KitMove::kSplit, 23};
static_assert(kLines[kKitRewrite.line - 1].read == R::kNothing);

}  // namespace

std::string chain_txt_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

Status read_chain_txt(std::string_view text, const Caller& before,
                      std::string_view name, DoorFileChanges* changes) {
  return read_text_door_file(text, kLines, kShortestFile, kKitRewrite, before,
                             name, changes);
}

}  // namespace varnex
