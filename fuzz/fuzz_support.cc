#include "fuzz_support.h"

#include <algorithm>

#include "status.h"
#include <string_view>

namespace varnex::fuzzing {

SplitInput split_input(const std::uint8_t* data, std::size_t size) {
  SplitInput parts;
  if (size < 2) {
    parts.rest.assign(data, data + size);
    return parts;
  }
  const std::size_t wanted = data[0] | (std::size_t{data[1]} << 8);
  const std::size_t taken = std::min(wanted, size - 2);
  parts.first.assign(data + 2, data + 2 + taken);
  parts.rest.assign(data + 2 + taken, data + size);
  return parts;
}

namespace {

// Whether `line` is a reason line: two blanks, a reason of the table, and
// the line end.
bool is_reason_line(std::string_view line) {
  if (!line.starts_with("  ") || !line.ends_with("\n")) return false;
  const std::string_view reason = line.substr(2, line.size() - 3);
  for (int error = static_cast<int>(FileError::kNoSuchFile);
       error < static_cast<int>(FileError::kSystem); ++error) {
    if (reason == reason_text({static_cast<FileError>(error), 0})) return true;
  }
  if (!reason.starts_with("system error ")) return false;
  const std::string_view number = reason.substr(13);
  return !number.empty() &&
         number.find_first_not_of("-0123456789") == std::string_view::npos;
}

}  // namespace

bool is_program_message(const std::string& full) {
  // A message of a failure from the system ends in a reason line.
  std::string err = full;
  if (err.size() >= 2) {
    const std::size_t last = err.rfind('\n', err.size() - 2);
    if (last != std::string::npos &&
        is_reason_line(std::string_view(err).substr(last + 1))) {
      err.resize(last + 1);
    }
  }
  const std::string usage(usage_text());
  if (err == usage || err == "Command Line Error!\n" + usage) return true;
  static const char* const fixed[] = {
      "Error: You cannot specify both -i and -o in the same run!\n",
      "Error: Task/Node Number must be less than 255\n",
      "You must specify either -i or -o.\nFor additional help, use Varnex /?\n",
  };
  for (const char* message : fixed) {
    if (err == message) return true;
  }
  // Messages that name a path, which may hold any byte but zero.
  static const struct {
    std::string_view before;
    std::string_view after;
  } with_path[] = {
      {"Error: Path too long: ", "\n"},
      {"Error: Unable to open ", "\n"},
      {"Error: ", " is not a valid Maximus configuration file\n"},
      {"Error opening ", "\n"},
      {"ERROR: Unable to create ", "!\nAborting....\n"},
      {"Error: ", " is not a complete exit-information record\n"},
      {"Error: ", " is not a complete last-user record\n"},
      {"Error: Unable to create ", "!\n"},
  };
  for (const auto& message : with_path) {
    if (err.size() >= message.before.size() + message.after.size() &&
        err.starts_with(message.before) && err.ends_with(message.after)) {
      return true;
    }
  }
  return false;
}

void check_program_message(const std::string& err) {
  if (is_program_message(err)) return;
  std::fprintf(stderr, "not a message of the program: [%s]\n", err.c_str());
  std::abort();
}

bool is_thirteen_dos_lines(const std::vector<std::uint8_t>& text) {
  std::size_t lines = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 >= text.size() || text[i + 1] != '\n') return false;
      ++lines;
      ++i;
    } else if (text[i] == '\n') {
      return false;
    }
  }
  return lines == 13 && text.size() >= 2 && text[text.size() - 1] == '\n';
}

}  // namespace varnex::fuzzing
