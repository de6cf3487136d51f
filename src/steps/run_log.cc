#include "steps/run_log.h"

#include "base/status.h"
#include "platform/host_text.h"
#include "steps/messages.h"
#include "steps/report_stamp.h"

namespace varnex {

void RunLog::line(char mark, std::string_view text) {
  if (failed_) return;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) {
    text.remove_suffix(1);
  }
  std::string entry(1, mark);
  entry.push_back(' ');
  entry.append(report_stamp(clock_.now()));
  entry.append(" VNX");
  entry.append(task_text_);
  entry.push_back(' ');
  entry.append(text);
  entry.append(kHostLineEnd);
  const FileFault fault = files_.append(
      path_, reinterpret_cast<const std::uint8_t*>(entry.data()), entry.size());
  if (fault.ok()) return;
  failed_ = true;
  report_failure(
      failed(Failure::kLogNotWritten, files_.shown_path(path_), fault), err_,
      shown_);
}

}  // namespace varnex
