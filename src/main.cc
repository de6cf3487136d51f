// varnex: converts a Maximus caller's last-user record into the drop files
// doors read (-i), and carries the door's changes back (-o).
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/file_system.h"
#include "platform/output_stream.h"
#include "platform/process_signals.h"
#include "platform/standard_descriptors.h"
#include "steps/run.h"

int main(int argc, char** argv, char** envp) {
  varnex::open_standard_descriptors();
  varnex::prepare_process_signals();
  std::vector<std::string_view> args(argv, argv + argc);
  std::size_t variables = 0;
  while (envp != nullptr && envp[variables] != nullptr) ++variables;
  const std::span<const char* const> environment(envp, variables);
  varnex::DescriptorStream out(1);
  varnex::DescriptorStream err(2);
  const auto console = varnex::open_host_console();
  varnex::HostClock clock;
  varnex::RunEnvironment env{
      out, err, *console, clock, varnex::host_file_system(), environment};
  return varnex::run(args, env);
}
