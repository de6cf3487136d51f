/*
 * Builds the text of DOOR32.SYS, whose first two lines must agree on how the door reaches the
 * caller.
 */
#include "dropfiles/door32_sys.h"

#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

constexpr int kCommConsole = 0;
constexpr int kCommTelnet = 2;

}  // namespace

std::string door32_sys_text(const Caller& caller) {
  // Both conditions are needed: a local call gets type 0 and handle 0 even when a handle was
  // given.
  const bool by_handle = caller.speed != 0 && caller.connection_handle;
  TextLines lines;
  lines.add(by_handle ? kCommTelnet : kCommConsole);
  lines.add(by_handle ? *caller.connection_handle : 0u);
  lines.add(caller.speed);
  lines.add("Maximus");
  lines.add(caller.user_number);
  lines.add(kit_name(caller.name));
  lines.add(kit_name(caller.alias));
  lines.add(caller.level);
  lines.add(kit_minutes_left(caller));
  // The enumerator's own number is written, so renumbering Video would change the file.
  lines.add(static_cast<int>(caller.video));
  lines.add(caller.node);
  return lines.take();
}

}  // namespace varnex
