#include "dropfiles/line_table.h"

namespace varnex {

std::string render_lines(LineTable table, const Caller& caller) {
  TextLines lines;
  for (const TextLine& row : table) row.write(lines, caller);
  return lines.take();
}

}  // namespace varnex
