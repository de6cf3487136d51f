#include "dropfiles/doorfile_sr.h"

#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

std::string_view graphics(const Caller& caller) {
  return caller.video == Video::kPlain ? "0" : "1";
}

using F = LineForm;
using C = const Caller&;

constexpr TextLine kLines[] = {
    {1,  // the name the caller plays under
     [](TextLines& o, C c) { o.add(c.alias); }, F::kName},
    {2, [](TextLines& o, C c) { o.add(graphics(c)); }, F::kNumber},  // ANSI
    {3,  // IBM graphics characters: with ANSI
     [](TextLines& o, C c) { o.add(graphics(c)); }, F::kNumber},
    {4, [](TextLines& o, C c) { o.add(text_screen_length(c)); }, F::kNumber},
    {5, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},
    {6, [](TextLines& o, C c) { o.add(c.port); }, F::kNumber},  // 0: local
    {7, [](TextLines& o, C c) { o.add(kit_minutes_left(c)); }, F::kNumber},
    {8, [](TextLines& o, C c) { o.add(c.name); }, F::kName},
};
static_assert(numbered_in_order(kLines));

}  // namespace

std::string doorfile_sr_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

}  // namespace varnex
