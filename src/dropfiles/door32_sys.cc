#include "dropfiles/door32_sys.h"

#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

constexpr int kCommConsole = 0;
constexpr int kCommTelnet = 2;

bool by_handle(const Caller& caller) {
  return caller.speed != 0 && caller.connection_handle.has_value();
}

using F = LineForm;
using C = const Caller&;

// The handle is one the door inherits, which only the program that owns
// the connection can give: a COM port number there would be taken as a
// handle.
constexpr TextLine kLines[] = {
    {1,  // comm type: telnet for a remote call given -c; otherwise the
         // door's console (on Linux its standard input and output)
     [](TextLines& o, C c) {
       o.add(by_handle(c) ? kCommTelnet : kCommConsole);
     },
     F::kNumber},
    {2,  // the -c handle for a remote call; otherwise 0
     [](TextLines& o, C c) { o.add(by_handle(c) ? *c.connection_handle : 0u); },
     F::kNumber},
    {3, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},
    {4, fixed<"Maximus">, F::kText},
    {5, [](TextLines& o, C c) { o.add(c.user_number); }, F::kNumber},
    {6, [](TextLines& o, C c) { o.add(kit_name(c.name)); }, F::kName},
    {7, [](TextLines& o, C c) { o.add(kit_name(c.alias)); }, F::kName},
    {8, [](TextLines& o, C c) { o.add(c.level); }, F::kNumber},
    {9, [](TextLines& o, C c) { o.add(kit_minutes_left(c)); }, F::kNumber},
    {10,  // emulation: 0 plain, 1 ANSI, 2 AVATAR, 3 RIP
     [](TextLines& o, C c) { o.add(static_cast<int>(c.video)); }, F::kNumber},
    {11, [](TextLines& o, C c) { o.add(c.node); }, F::kNumber},
};
static_assert(numbered_in_order(kLines));

}  // namespace

std::string door32_sys_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

}  // namespace varnex
