#include "steps/step_support.h"

#include "steps/messages.h"
#include "steps/run_log.h"
#include "steps/shown_text.h"

namespace varnex {
namespace {

// The failure of a write that put the new file in place but left the old
// one: it exits as a failed write of that file would.
Failure not_removed(Failure failure) {
  return failure == Failure::kDropFileNotCreated
             ? Failure::kOldDoorFileNotRemoved
             : Failure::kOldFileNotRemoved;
}

}  // namespace

void report_error(const Status& failure, RunEnvironment& env) {
  // The path as it was opened, in the host's own form.
  Status status = failure;
  status.path = env.files.shown_path(failure.path);
  report_failure(status, env.err, text_shown(env.err, env.environment));
  if (env.log == nullptr) return;
  const std::string line = failure_line(status);
  if (!line.empty()) env.log->line(kLogError, line);
}

Status write_file(FileSystem& files, const std::string& path, ByteSpan contents,
                  NewFileAccess access, Durability durability, Failure failure,
                  bool as_spelled) {
  std::string left_behind;
  const FileFault fault = write_file_atomically(
      files, path, contents, access, durability, &left_behind, as_spelled);
  if (fault.ok()) return ok_status();
  if (!left_behind.empty()) {
    return failed(not_removed(failure), left_behind, fault);
  }
  return failed(failure, path, fault);
}

}  // namespace varnex
