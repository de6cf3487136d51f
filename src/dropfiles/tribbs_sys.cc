#include "dropfiles/tribbs_sys.h"

#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// What the widely used kit's 15-byte buffer keeps of the password.
constexpr std::size_t kPasswordChars = 12;

using F = LineForm;
using C = const Caller&;

// The widely used door kit reads the names and the password into 35- and
// 15-byte buffers, which a longer line overruns into the next.
constexpr TextLine kLines[] = {
    {1, [](TextLines& o, C c) { o.add(c.user_number); }, F::kNumber},
    {2, [](TextLines& o, C c) { o.add(kit_name(c.name)); }, F::kName},
    {3,
     [](TextLines& o, C c) {
       o.add(std::string_view(c.password).substr(0, kPasswordChars));
     },
     F::kText},
    {4, [](TextLines& o, C c) { o.add(c.level); }, F::kNumber},
    {5, [](TextLines& o, C c) { o.add(yes_no(c.expert)); }, F::kYesNo},
    {6,  // ANSI
     [](TextLines& o, C c) { o.add(yes_no(c.video != Video::kPlain)); },
     F::kYesNo},
    {7, [](TextLines& o, C c) { o.add(kit_minutes_left(c)); }, F::kNumber},
    {8, [](TextLines& o, C c) { o.add(c.home_phone); }, F::kText},
    {9, [](TextLines& o, C c) { o.add(c.location); }, F::kText},
    {10, [](TextLines& o, C c) { o.add(birth_date_text(c.birth_date)); },
     F::kDate},
    {11, [](TextLines& o, C c) { o.add(c.node); }, F::kNumber},
    {12, [](TextLines& o, C c) { o.add(c.port); }, F::kNumber},   // 0: local
    {13, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},  // 0: local
    {14, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},  // locked
    {15, fixed<"Y">, F::kYesNo},  // hardware flow control
    {16,                          // error-correcting: a remote call
     [](TextLines& o, C c) { o.add(yes_no(c.speed != 0)); }, F::kYesNo},
    {17, [](TextLines& o, C c) { o.add(c.system_name); }, F::kName},
    {18, [](TextLines& o, C c) { o.add(c.sysop_name); }, F::kName},
    {19, [](TextLines& o, C c) { o.add(kit_name(c.alias)); }, F::kName},
    {20,  // RIP
     [](TextLines& o, C c) { o.add(yes_no(c.video == Video::kRip)); },
     F::kYesNo},
};
static_assert(numbered_in_order(kLines));

}  // namespace

std::string tribbs_sys_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

}  // namespace varnex
