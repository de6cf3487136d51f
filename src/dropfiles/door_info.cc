#include "dropfiles/door_info.h"

#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// Modes with no number here, RIP among them, fall back to "0".
std::string_view video_line(Video video) {
  switch (video) {
    case Video::kAnsi:
      return "1";
    case Video::kAvatar:
      return "2";
    default:
      return "0";
  }
}

using F = LineForm;
using C = const Caller&;

// DORINFO1.DEF keeps its own rules: no door-kit limit on names or minutes.
constexpr TextLine kLines[] = {
    {1, [](TextLines& o, C c) { o.add(c.system_name); }, F::kName},
    {2, [](TextLines& o, C c) { o.add(c.sysop_first_name); }, F::kName},
    {3,  // the rest of the sysop's name, empty when it has no blank
     [](TextLines& o, C c) { o.add(c.sysop_last_name); }, F::kName},
    {4,  // COM0 for a local call, else -s, else MAX.PRM's port + 1
     [](TextLines& o, C c) { o.add_joined("COM", c.port); }, F::kText},
    {5, [](TextLines& o, C c) { o.add_joined(c.speed, " BAUD,N,8,1"); },
     F::kText},
    {6, fixed<" 0">, F::kNumber},
    {7, [](TextLines& o, C c) { o.add(c.first_name); }, F::kName},
    {8,  // the rest of the caller's name, empty when it has no blank
     [](TextLines& o, C c) { o.add(c.last_name); }, F::kName},
    {9, [](TextLines& o, C c) { o.add(c.location); }, F::kText},
    {10,  // video mode 0, 1 or 2
     [](TextLines& o, C c) { o.add(video_line(c.video)); }, F::kNumber},
    {11, [](TextLines& o, C c) { o.add(c.level); }, F::kNumber},
    {12, [](TextLines& o, C c) { o.add(c.minutes_left); }, F::kNumber},
    {13, fixed<"-1">, F::kNumber},
};
static_assert(numbered_in_order(kLines));

}  // namespace

std::string door_info_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

}  // namespace varnex
