/*
 * Gives out a walk's steps from a stack of what links added, and from the given path only once
 * that stack is empty. A link's judgment must therefore be added before its target's path, to come
 * out after it.
 */
#include "platform/posix/walk/walk_steps.h"

namespace varnex {

bool WalkSteps::next(WalkStep* step, bool* from_path) {
  *from_path = added_.empty();
  if (!added_.empty()) {
    *step = std::move(added_.back());
    added_.pop_back();
    return true;
  }
  std::size_t end;
  if (!next_component(&at_, &end)) return false;
  // Into the step's own buffer: no name is built twice.
  step->name.assign(path_.substr(at_, end - at_));
  step->exact = false;
  step->judge = false;
  at_ = end;
  return true;
}

bool WalkSteps::last_name() const {
  // Judgments look up no name, and trailing slashes hold none: after "b" in "a/b//" nothing is
  // left.
  for (const WalkStep& step : added_) {
    if (!step.judge) return false;
  }
  std::size_t at = at_;
  std::size_t end;
  return !next_component(&at, &end);
}

// added_ is taken from its back, so the components go on in reverse.
void WalkSteps::add_path(const std::string& path, bool exact) {
  std::size_t end = path.size();
  while (end > 0) {
    const std::size_t slash = path.rfind('/', end - 1);
    const std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    // For "a//b" this adds "b", skips the empty name, then adds "a".
    if (end > at) added_.push_back({path.substr(at, end - at), exact});
    if (slash == std::string::npos) break;
    end = slash;
  }
}

bool WalkSteps::next_component(std::size_t* at, std::size_t* end) const {
  while (*at < path_.size() && path_[*at] == '/') ++*at;
  if (*at >= path_.size()) return false;
  *end = path_.find('/', *at);
  if (*end == std::string_view::npos) *end = path_.size();
  return true;
}

}  // namespace varnex
