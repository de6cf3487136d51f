// The whole of a run: banner, command line, configuration, paths, then the
// steps of one mode. The run never ends the process; it returns the
// exit status.
#ifndef VARNEX_STEPS_RUN_H_
#define VARNEX_STEPS_RUN_H_

#include <span>
#include <string_view>

#include "steps/run_environment.h"

namespace varnex {

// `args` is the argument vector, the program name first.
int run(std::span<const std::string_view> args, RunEnvironment& env);

}  // namespace varnex

#endif  // VARNEX_STEPS_RUN_H_
