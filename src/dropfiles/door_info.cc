/*
 * Builds the text of DORINFO1.DEF line by line from a Caller; the order of the add calls is the
 * format.
 */
#include "dropfiles/door_info.h"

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

}  // namespace

std::string door_info_text(const Caller& caller) {
  TextLines lines;
  lines.add(caller.system_name);
  lines.add(caller.sysop_first_name);
  lines.add(caller.sysop_last_name);
  lines.add_joined("COM", caller.port);
  lines.add_joined(caller.speed, " BAUD,N,8,1");
  lines.add(" 0");
  lines.add(caller.first_name);
  lines.add(caller.last_name);
  lines.add(caller.location);
  lines.add(video_line(caller.video));
  lines.add(caller.level);
  // Written straight from the caller, not through kit_minutes_left as in DOOR32.SYS.
  lines.add(caller.minutes_left);
  lines.add("-1");
  return lines.take();
}

}  // namespace varnex
