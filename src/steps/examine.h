// -e, examine: every read an -i run makes (MAX.PRM, the last-user record)
// and, without writing, the judgment of every drop file it would write
// (the directory there and writable, what is there of a type that may be
// replaced, the links on the way trusted). What it finds goes to standard
// output, one "Name: value" line each: the paths, the record (never the
// password, only whether there is one), the drop directory. The run then
// ends as -i would: with status 0, or with the message and status of the
// first thing -i would fail on. A full disk or a read-only share shows
// only when -i writes.
#ifndef VARNEX_STEPS_EXAMINE_H_
#define VARNEX_STEPS_EXAMINE_H_

#include "base/status.h"
#include "maximus/prm_config.h"
#include "options/command_line.h"
#include "steps/run_environment.h"
#include "steps/run_paths.h"

namespace varnex {

Status examine(const RunOptions& options, const RunPaths& paths,
               const PrmConfig& config, RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_STEPS_EXAMINE_H_
