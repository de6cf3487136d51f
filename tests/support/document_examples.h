// The examples of the README and the manual page, taken from the documents
// as printed, so that a test runs what a sysop copies.
#ifndef VARNEX_TESTS_SUPPORT_DOCUMENT_EXAMPLES_H_
#define VARNEX_TESTS_SUPPORT_DOCUMENT_EXAMPLES_H_

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>

namespace varnex::testing {

inline std::string read_document(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fenced block after the README's marker line for `name`, or "" when
// there is none.
inline std::string readme_example(const std::string& name) {
  const std::string readme = read_document(VARNEX_README);
  const std::string marker = "<!-- example: " + name + " -->\n";
  const std::size_t at = readme.find(marker);
  if (at == std::string::npos) return "";
  const std::size_t open = readme.find('\n', at + marker.size());
  const std::size_t close = readme.find("\n```\n", open);
  if (open == std::string::npos || close == std::string::npos) return "";
  return readme.substr(open + 1, close - open);
}

// The README's indented block (every line four blanks in) that holds
// `holding`: its lines without their blanks, each ended by a line end; ""
// when there is none.
inline std::string readme_block_holding(const std::string& holding) {
  const std::string readme = read_document(VARNEX_README);
  const std::size_t at = readme.find(holding);
  if (at == std::string::npos) return "";
  const auto indented = [&readme](std::size_t line) {
    return readme.compare(line, 4, "    ") == 0;
  };
  std::size_t first = readme.rfind('\n', at) + 1;
  if (!indented(first)) return "";
  while (first > 1 && indented(readme.rfind('\n', first - 2) + 1)) {
    first = readme.rfind('\n', first - 2) + 1;
  }
  std::string block;
  for (std::size_t line = first; line < readme.size() && indented(line);) {
    const std::size_t end = readme.find('\n', line);
    if (end == std::string::npos) break;
    block += readme.substr(line + 4, end - line - 4) + "\n";
    line = end + 1;
  }
  return block;
}

// The manual page's example (.EX to .EE) in section `section` that holds
// `holding`, as man shows it: each escaped minus and backslash of the page
// as the character itself. "" when there is none.
inline std::string manual_example(const std::string& section,
                                  const std::string& holding) {
  const std::string page = read_document(VARNEX_MANUAL_PAGE);
  const std::size_t start = page.find("\n.SH " + section + "\n");
  if (start == std::string::npos) return "";
  const std::size_t end = page.find("\n.SH ", start + 1);
  for (std::size_t open = page.find("\n.EX\n", start); open < end;
       open = page.find("\n.EX\n", open + 1)) {
    const std::size_t close = page.find("\n.EE\n", open);
    if (close == std::string::npos) return "";
    std::string text = page.substr(open + 5, close - open - 4);
    text = std::regex_replace(text, std::regex("\\\\-"), "-");
    text = std::regex_replace(text, std::regex("\\\\e"), "\\");
    if (text.find(holding) != std::string::npos) return text;
  }
  return "";
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_DOCUMENT_EXAMPLES_H_
