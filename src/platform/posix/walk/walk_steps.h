// What a path walk has left to do (path_walk.h): the components of the
// path given, one after another, with what each link met adds (the
// components of its target, then its judgment) put before the rest.
#ifndef VARNEX_PLATFORM_POSIX_WALK_WALK_STEPS_H_
#define VARNEX_PLATFORM_POSIX_WALK_WALK_STEPS_H_

#include <sys/types.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnex {

// One thing left to do: a name to look up, or a link's judgment, due once
// what the link leads to has been reached.
struct WalkStep {
  std::string name;
  bool exact = false;  // from a link's target: no case-variant is looked for
  bool judge = false;
  uid_t link_owner = 0;
};

class WalkSteps {
 public:
  // The steps of the host path `path`, which outlives them.
  explicit WalkSteps(std::string_view path) : path_(path) {}

  // Takes the next thing to do: what links added first, then the next
  // component of the path given (`*from_path`). False when nothing is left.
  bool next(WalkStep* step, bool* from_path);

  // Whether no name is left after the one being looked up.
  bool last_name() const;

  // Puts `step`, or the components of `path`, before the steps left.
  void add(WalkStep step) { added_.push_back(std::move(step)); }
  void add_path(const std::string& path, bool exact);

 private:
  // Finds the component of the path given that starts at or after `*at`:
  // from `*at` to `*end`.
  bool next_component(std::size_t* at, std::size_t* end) const;

  // What links added, the next step last; then the components of the path
  // given from at_ on.
  std::vector<WalkStep> added_;
  std::string_view path_;
  std::size_t at_ = 0;
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_POSIX_WALK_WALK_STEPS_H_
