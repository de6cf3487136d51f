#include "platform/file_rules.h"

#include <charconv>

namespace varnex {

std::string temporary_name(std::string_view destination, unsigned long process,
                           unsigned attempt) {
  // The suffix first, so that the name is made in one allocation.
  char suffix[2 + 2 * sizeof process + 1 + 10];
  char* end = suffix;
  *end++ = '.';
  *end++ = '~';
  end = std::to_chars(end, suffix + sizeof suffix, process, 16).ptr;
  *end++ = '-';
  end = std::to_chars(end, suffix + sizeof suffix, attempt).ptr;
  const auto suffix_size = static_cast<std::size_t>(end - suffix);
  std::string name;
  name.reserve(destination.size() + suffix_size);
  name.append(destination).append(suffix, suffix_size);
  return name;
}

}  // namespace varnex
