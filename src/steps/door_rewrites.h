// Drop files that a door wrote anew under a name that differs from the one
// -i wrote in case only: a kit on Linux may read "exitinfo.bbs" and write
// its changes to a new "EXITINFO.BBS".
//
// Within a door session, which records every such name that was there
// when -i ran (with its identity, size and time of change), -o takes a
// name that was not there then, or whose file changed since, for the
// door's rewrite of the listed file: when it is trusted by the rule of names
// in any case (FileSystem::variant_trusted), -o reads it in place of the
// listed file and removes both; when it is not (another account wrote
// it, in a directory others can write), -o reads the listed file as
// usual, warns that the other was not read back, and leaves it, named by
// the session.
#ifndef VARNEX_STEPS_DOOR_REWRITES_H_
#define VARNEX_STEPS_DOOR_REWRITES_H_

#include <string>
#include <vector>

#include "base/status.h"
#include "steps/run_environment.h"
#include "steps/run_paths.h"
#include "steps/session.h"

namespace varnex {

struct DoorRewrites {
  // The listed names whose files a rewrite took the place of: removed
  // with it.
  std::vector<std::string> replaced;
  // Rewrites that are left in the directory, each warned about.
  std::vector<std::string> left;
};

// Points each drop file of `paths` that the door rewrote under another
// case at that rewrite, and warns of the rewrites that are not read.
// kFileNotOpened when the directory cannot be looked at.
Status take_door_rewrites(const FoundSession& found, RunEnvironment& env,
                          RunPaths* paths, DoorRewrites* rewrites);

}  // namespace varnex

#endif  // VARNEX_STEPS_DOOR_REWRITES_H_
