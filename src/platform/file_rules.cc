#include "platform/file_rules.h"

#include <charconv>

namespace varnex {

std::string temporary_name(std::string_view destination, unsigned long process,
                           unsigned attempt) {
  std::string name(destination);
  name += ".~";
  char digits[24];
  name.append(digits,
              std::to_chars(digits, digits + sizeof digits, process, 16).ptr);
  name.push_back('-');
  name.append(digits,
              std::to_chars(digits, digits + sizeof digits, attempt).ptr);
  return name;
}

}  // namespace varnex
