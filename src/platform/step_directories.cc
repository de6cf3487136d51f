/*
 * Keeps a step's notes in a plain list searched from the front, keyed by the text before a path's
 * last separator.
 */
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
  // The key is copied, since the caller's view may not outlive the call.
  noted_.emplace_back(std::string(directory), identity);
  return true;
}

std::string_view directory_part(std::string_view path, bool backslash) {
  // `at` stays one past the character read, so the unsigned count ends cleanly at 0.
  for (std::size_t at = path.size(); at > 0; --at) {
    const char c = path[at - 1];
    if (c == '/' || (backslash && c == '\\')) return path.substr(0, at - 1);
  }
  return {};
}

}  // namespace varnex
