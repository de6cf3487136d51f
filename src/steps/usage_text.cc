// The usage text. Its -f entry lists the formats from the table of
// formats, so that a new row is named there without a word written here.
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/drop_file_formats.h"
#include "steps/messages.h"

namespace varnex {
namespace {

constexpr std::string_view kBeforeFormats =
    "Usage: Varnex <-nTask> <-sPort> <-pPRMFile> <-dDirectory> <-q> "
    "[ -i -o -e ]\n"
    "       Varnex -r [options] -- COMMAND [ARGUMENT...]\n\n"
    "  -n      Task/Node Number to use. Default is 00.\n"
    "  -s      Seial Communications Port.\n"
    "               Default: Uses port defined in MAX.PRM.\n"
    "  -p      Full path and name to Maximus PRM file.\n"
    "               Default is MAX.PRM in current Directory.\n"
    "  -d      Directory to write/read ExitInfo.BBS.\n"
    "               Default is the current directory.\n"
    "  -q      Quiet Mode - Do not display stats to screen.\n"
    "  -i      Convert LastUs##.BBS to ExitInfo.BBS.\n"
    "  -o      Convert ExitInfo.BBS to LastUs##.BBS.\n"
    "  -e      Examine: show the paths, the record and the drop directory\n"
    "               -i would use, and check them; write nothing.\n"
    "  -r      Run a whole door session: -i, COMMAND, then -o.\n";

constexpr std::string_view kAfterFormats =
    "               Repeat it, or give a list: -fDOOR.SYS,DOOR32.SYS\n"
    "               A name is written in the case given.\n"
    "               -o reads back what VARNEX.SES names, whatever -f says.\n"
    "  -c      Connection handle for DOOR32.SYS. Default: none (console).\n"
    "  -k      Keep the drop files after -o (or -r). Default: -o removes "
    "them.\n"
    "  -l      Append the run's events to this log file. Default: none.\n"
    "  -t      Door time limit in minutes (-r). Default: time left + 5;\n"
    "               -t0: none.\n"
    "  -w      Directory the door starts in (-r). Default: the current one.\n"
    "\n  *** YOU CANNOT SPECIFY MORE THAN ONE OF -i, -o, -r AND -e! ***"
    "\n\n";

// The first line of an entry begins with its option, each later one at
// the column of the words.
constexpr std::string_view kFormatsOption = "  -f      ";
constexpr std::string_view kEntryIndent = "               ";
// The entry's lines end before the 80th column: a console 80 columns wide
// that is written to its last column moves to the next line by itself,
// and the line end would then leave an empty line.
constexpr std::size_t kLastColumn = 79;

// The formats -f names, as the entry lists them: a file written with
// another after it in parentheses, the node's DORINFOx.DEF with the node
// characters it takes (those of choose_drop_files).
std::string formats_sentence() {
  std::vector<std::string> named;
  for (const DropFileFormat& format : drop_file_formats()) {
    if (format.written == Written::kWithTheRowBefore && !named.empty()) {
      named.back().append(" (with ").append(format.name).append(")");
    } else if (format.written == Written::kNamed) {
      std::string& name = named.emplace_back(format.name);
      const std::size_t node = name.find('?');
      if (node != std::string::npos) {
        name[node] = 'x';
        name.append(" (x: 1-9, A-Z)");
      }
    }
  }
  std::string sentence = "Also write";
  for (std::size_t i = 0; i < named.size(); ++i) {
    // The last one is joined by "or", without a comma before it.
    if (i == 0) {
      sentence.append(" ");
    } else {
      sentence.append(i + 1 == named.size() ? " or " : ", ");
    }
    sentence.append(named[i]);
  }
  return sentence + ".";
}

// `words` as lines of at most kLastColumn characters, the first after
// `option` and the others after kEntryIndent, each ended by "\n".
std::string entry(std::string_view option, std::string_view words) {
  std::string text(option);
  std::size_t line_start = 0;
  bool first_word = true;
  while (!words.empty()) {
    const std::size_t blank = words.find(' ');
    const std::string_view word = words.substr(0, blank);
    words.remove_prefix(blank == std::string_view::npos ? words.size()
                                                        : blank + 1);
    if (first_word) {
      text.append(word);
      first_word = false;
    } else if (text.size() - line_start + 1 + word.size() > kLastColumn) {
      text.push_back('\n');
      line_start = text.size();
      text.append(kEntryIndent).append(word);
    } else {
      text.append(" ").append(word);
    }
  }
  text.push_back('\n');
  return text;
}

}  // namespace

std::string_view usage_text() {
  static const std::string text = std::string(kBeforeFormats) +
                                  entry(kFormatsOption, formats_sentence()) +
                                  std::string(kAfterFormats);
  return text;
}

}  // namespace varnex
