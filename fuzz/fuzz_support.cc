#include "fuzz_support.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "steps/messages.h"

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

// Whether `text` is `pieces` (two or more) with any text (a path, a name:
// any byte but zero) between each two of them.
bool matches_with_gaps(std::string_view text,
                       const std::vector<std::string_view>& pieces) {
  if (!text.starts_with(pieces.front())) return false;
  std::size_t at = pieces.front().size();
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    const std::size_t found = text.find(pieces[i], at);
    if (found == std::string_view::npos) return false;
    at = found + pieces[i].size();
  }
  return text.size() >= at + pieces.back().size() &&
         text.ends_with(pieces.back());
}

// Whether `err` is the message of the table's row `message`: its words,
// with any path and any name between them.
bool matches(const FailureMessage& message, std::string_view err) {
  std::string after(message.after);
  if (message.with_usage) after.append(usage_text());
  // The closing lines come last, after the reason.
  if (!err.ends_with(message.closing)) return false;
  err.remove_suffix(message.closing.size());
  if (message.from_system) {
    // The reason line comes next from the end.
    if (err.size() < 2) return false;
    const std::size_t last = err.rfind('\n', err.size() - 2);
    if (last == std::string_view::npos ||
        !is_reason_line(err.substr(last + 1))) {
      return false;
    }
    err = err.substr(0, last + 1);
  }
  if (!message.names_path) return err == std::string(message.before) + after;
  std::vector<std::string_view> pieces = {message.before};
  std::string_view rest = after;
  for (std::size_t gap; (gap = rest.find("%s")) != std::string_view::npos;) {
    pieces.push_back(rest.substr(0, gap));
    rest.remove_prefix(gap + 2);
  }
  pieces.push_back(rest);
  return matches_with_gaps(err, pieces);
}

}  // namespace

bool is_program_message(std::string_view err) {
  for (const FailureMessage& message : failure_messages()) {
    if (matches(message, err)) return true;
  }
  // A message ends with a line end; try each as the end of the first.
  for (std::size_t end = err.find('\n');
       end != std::string_view::npos && end + 1 < err.size();
       end = err.find('\n', end + 1)) {
    const std::string_view first = err.substr(0, end + 1);
    for (const FailureMessage& message : failure_messages()) {
      if (matches(message, first) && is_program_message(err.substr(end + 1))) {
        return true;
      }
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
