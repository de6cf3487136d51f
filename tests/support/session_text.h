// The session file's text as -o leaves it when a drop file stays: written
// here from the file's description, line by line, not by the program.
#ifndef VARNEX_TESTS_SUPPORT_SESSION_TEXT_H_
#define VARNEX_TESTS_SUPPORT_SESSION_TEXT_H_

#include <string>
#include <string_view>

namespace varnex::testing {

// `open` (a session -i wrote, not carried back) marked carried back, with
// `left` named as a drop file that stayed.
inline std::string carried_back_session(std::string open,
                                        std::string_view left) {
  const std::string line = "\ncarried_back=no\n";
  const std::size_t at = open.find(line);
  if (at == std::string::npos) return "(no carried_back line)";
  open.replace(at, line.size(), "\ncarried_back=yes\n");
  return open + "left=" + std::string(left) + "\n";
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_SESSION_TEXT_H_
