#include "steps/run_log.h"

#include "base/status.h"
#include "platform/host_text.h"
#include "steps/messages.h"
#include "steps/report_stamp.h"

namespace varnex {
namespace {

// Every text of a line, the door's arguments, paths, names and reasons,
// passes here: a control byte from outside must neither end or split the
// line (a line feed would write a forged one) nor reach a terminal that
// shows the log, so each is a "?", as on the operator's streams.
void append_shown(std::string& entry, std::string_view text) {
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    entry.push_back(byte < 0x20 || byte == 0x7F ? '?' : c);
  }
}

}  // namespace

void RunLog::line(char mark, std::string_view text) {
  if (failed_) return;
  std::string entry(1, mark);
  entry.push_back(' ');
  entry.append(report_stamp(clock_.now()));
  entry.append(" VNX");
  entry.append(task_text_);
  entry.push_back(' ');
  append_shown(entry, text);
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
