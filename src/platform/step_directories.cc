#include "platform/step_directories.h"

namespace varnex {

void StepDirectories::begin() {
  noted_.clear();
  in_step_ = true;
}

void StepDirectories::end() {
  noted_.clear();
  in_step_ = false;
}

bool StepDirectories::same_as_noted(std::string_view directory,
                                    const DirectoryIdentity& identity) {
  if (!in_step_) return true;
  for (const auto& [part, noted] : noted_) {
    if (part == directory) return noted == identity;
  }
  noted_.emplace_back(std::string(directory), identity);
  return true;
}

std::string_view directory_part(std::string_view path, bool backslash) {
  const std::size_t last = path.find_last_of(backslash ? "/\\" : "/");
  return last == std::string_view::npos ? std::string_view()
                                        : path.substr(0, last);
}

}  // namespace varnex
