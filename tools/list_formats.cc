// varnex_formats: prints the table of formats, one row a line: the name as
// the table holds it ("?" standing for the node character of
// DORINFOx.DEF), a blank, and when -i writes the file: "always", "named"
// (when -f names it) or "with" (with the named format of the row before).
// The checks of the package texts and the bench take their lists of drop
// files from it, so that they look for a new row's file without being
// told. It is not installed.
#include <cstdio>

#include "dropfiles/drop_file_formats.h"

namespace {

const char* when_written(varnex::Written written) {
  switch (written) {
    case varnex::Written::kAlways:
      return "always";
    case varnex::Written::kNamed:
      return "named";
    case varnex::Written::kWithTheRowBefore:
      return "with";
  }
  return "?";
}

}  // namespace

int main() {
  for (const varnex::DropFileFormat& format : varnex::drop_file_formats()) {
    std::printf("%.*s %s\n", static_cast<int>(format.name.size()),
                format.name.data(), when_written(format.written));
  }
  // A full disk or a closed pipe must not pass for a short table.
  return std::fflush(stdout) == 0 && std::ferror(stdout) == 0 ? 0 : 1;
}
