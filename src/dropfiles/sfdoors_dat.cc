#include "dropfiles/sfdoors_dat.h"

#include "dropfiles/door_file_reader.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// Door kits refuse fewer lines; so does the read back.
constexpr std::size_t kShortestFile = 32;

using F = LineForm;
using R = ReadBack;
using C = const Caller&;

// The minutes left and allowed are the door kit's count-down: not read
// back.
constexpr TextLine kLines[] = {
    {1, [](TextLines& o, C c) { o.add(c.user_number); }, F::kNumber},
    {2, [](TextLines& o, C c) { o.add(c.name); }, F::kName},
    {3, [](TextLines& o, C c) { o.add(c.password); }, F::kText},
    {4, [](TextLines& o, C c) { o.add(c.first_name); }, F::kName},
    {5, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},  // 0: local
    {6, [](TextLines& o, C c) { o.add(c.port); }, F::kNumber},   // 0: local
    {7, [](TextLines& o, C c) { o.add(kit_minutes_left(c)); }, F::kText},
    {8,  // now
     [](TextLines& o, C c) { o.add(seconds_after_midnight(c)); }, F::kNumber},
    {9, [](TextLines& o, C c) { o.add(c.system_path); }, F::kAsWritten},
    {10,  // ANSI
     [](TextLines& o, C c) { o.add(true_false(c.video != Video::kPlain)); },
     F::kTrueFalse},
    {11, [](TextLines& o, C c) { o.add(c.level); }, F::kNumber, R::kLevel},
    {12, [](TextLines& o, C c) { o.add(c.files_uploaded); }, F::kNumber,
     R::kFilesUploaded},
    {13, [](TextLines& o, C c) { o.add(c.files_downloaded); }, F::kNumber,
     R::kFilesDownloaded},
    {14,  // minutes allowed
     [](TextLines& o, C c) { o.add(kit_minutes_left(c)); }, F::kText},
    {15, [](TextLines& o, C c) { o.add(log_on_seconds(c)); }, F::kNumber},
    {16, fixed<"0">, F::kNumber},         // extra seconds
    {17, fixed<"FALSE">, F::kTrueFalse},  // sysop next
    {18, fixed<"FALSE">, F::kTrueFalse},  // from a front end
    {19, fixed<"FALSE">, F::kTrueFalse},  // software flow control
    {20, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},
    {21, fixed<"FALSE">, F::kTrueFalse},  // error-correcting
    {22, fixed<"0">, F::kNumber},         // message conference
    {23, fixed<"0">, F::kNumber},         // file area
    {24, [](TextLines& o, C c) { o.add(c.node); }, F::kNumber},
    {25, fixed<"9999">, F::kNumber},  // daily file limit
    {26, fixed<"0">, F::kNumber},     // files today
    {27, fixed<"9999">, F::kNumber},  // daily limit in K
    {28, [](TextLines& o, C c) { o.add(at_least_zero(c.kilobytes_today)); },
     F::kNumber, R::kKilobytesToday},
    {29, [](TextLines& o, C c) { o.add(c.kilobytes_uploaded); }, F::kNumber,
     R::kKilobytesUploaded},
    {30, [](TextLines& o, C c) { o.add(c.kilobytes_downloaded); }, F::kNumber,
     R::kKilobytesDownloaded},
    {31, [](TextLines& o, C c) { o.add(c.home_phone); }, F::kText},
    {32, [](TextLines& o, C c) { o.add(c.location); }, F::kText},
};
static_assert(numbered_in_order(kLines));

// The most used door kit's DOS version rewrites the file as 31 lines,
// without the time of day: every line after it one up.
constexpr KitRewrite kKitRewrite = {KitMove::kDropped, 8};
static_assert(kLines[kKitRewrite.line - 1].read == R::kNothing);

}  // namespace

std::string sfdoors_dat_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

Status read_sfdoors_dat(std::string_view text, const Caller& before,
                        std::string_view name, DoorFileChanges* changes) {
  return read_text_door_file(text, kLines, kShortestFile, kKitRewrite, before,
                             name, changes);
}

}  // namespace varnex
