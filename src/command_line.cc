#include "command_line.h"

#include <cstdio>

namespace varnex {
namespace {

bool is_white_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' ||
         c == '\r';
}

std::string task_text_of(std::int16_t task_number) {
  char text[8];
  std::snprintf(text, sizeof text, "%02X",
                static_cast<unsigned>(static_cast<std::uint16_t>(task_number)));
  return text;
}

// Applies one option argument; `arg` begins with "-" or "/".
Status apply_option(std::string_view arg, RunOptions* options) {
  const char letter = arg.size() > 1 ? arg[1] : '\0';
  const std::string_view value = arg.size() > 2 ? arg.substr(2) : "";
  switch (letter) {
    case '?':
    case 'H':
    case 'h':
      return failed(Failure::kUsage);
    case 'D':
    case 'd':
      options->directory = std::string(value);
      return ok_status();
    case 'I':
    case 'i':
      if (options->direction == ConvertDirection::kToLastUser) {
        return failed(Failure::kBothDirections);
      }
      options->direction = ConvertDirection::kToExitInfo;
      return ok_status();
    case 'N':
    case 'n':
      options->task_number = parse_option_number(value);
      if (options->task_number > 254) {
        return failed(Failure::kTaskNumberTooHigh);
      }
      options->task_text = task_text_of(options->task_number);
      return ok_status();
    case 'O':
    case 'o':
      if (options->direction == ConvertDirection::kToExitInfo) {
        return failed(Failure::kBothDirections);
      }
      options->direction = ConvertDirection::kToLastUser;
      return ok_status();
    case 'P':
    case 'p':
      options->config_path = std::string(value);
      return ok_status();
    case 'Q':
    case 'q':
      options->quiet = true;
      return ok_status();
    case 'S':
    case 's':
      options->port_override = parse_option_number(value);
      return ok_status();
    default:
      return failed(Failure::kCommandLineError);
  }
}

}  // namespace

std::int16_t parse_option_number(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size() && is_white_space(text[at])) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
    negative = text[at] == '-';
    ++at;
  }
  // Unsigned arithmetic wraps modulo 2^16 exactly as the low 16 bits of the
  // number would come out, however many digits there are.
  std::uint16_t value = 0;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') {
    value = static_cast<std::uint16_t>(value * 10u +
                                       static_cast<unsigned>(text[at] - '0'));
    ++at;
  }
  if (negative) value = static_cast<std::uint16_t>(0u - value);
  return static_cast<std::int16_t>(value);
}

Status parse_command_line(std::span<const std::string_view> args,
                          RunOptions* options) {
  if (args.size() <= 1) return failed(Failure::kUsage);
  for (const std::string_view arg : args.subspan(1)) {
    if (arg.empty() || (arg[0] != '-' && arg[0] != '/')) {
      return failed(Failure::kUsage);
    }
    Status status = apply_option(arg, options);
    if (!status.ok()) return status;
  }
  if (options->direction == ConvertDirection::kNone) {
    return failed(Failure::kNoDirection);
  }
  // Only the backslash counts as a separator, as on DOS.
  if (!options->directory.empty() && options->directory.back() != '\\') {
    options->directory.push_back('\\');
  }
  if (options->config_path.size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, options->config_path);
  }
  if (options->directory.size() > kMaxPathLength) {
    return failed(Failure::kPathTooLong, options->directory);
  }
  return ok_status();
}

}  // namespace varnex
