/*
 * Builds the text of DOORFILE.SR, one value a line, in the fixed order that gives each line its
 * meaning.
 */
#include "dropfiles/doorfile_sr.h"

#include "dropfiles/text_lines.h"

namespace varnex {

std::string doorfile_sr_text(const Caller& caller) {
  // Every video mode but plain gives "1", RIP included.
  const std::string_view graphics = caller.video == Video::kPlain ? "0" : "1";
  TextLines lines;
  lines.add(caller.alias);
  lines.add(graphics);
  lines.add(graphics);
  lines.add(text_screen_length(caller));
  lines.add(caller.speed);
  lines.add(caller.port);
  lines.add(kit_minutes_left(caller));
  lines.add(caller.name);
  return lines.take();
}

}  // namespace varnex
