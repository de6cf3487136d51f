// The run's log (-l): one line per event appended to a file that the nodes
// of a system may share, whatever -q says, in the form of Maximus's own
// log lines with the task where Maximus puts its program's name:
//
//   + 05 Jan 12:34:56 VNX03 Storing File Data for Anna Berg
//
// a mark ("!" an error or warning, ":" the door's start and end, "+" the
// rest), the status lines' time stamp, "VNX" and the task as two
// upper-case hexadecimal digits, and the text, each field after one blank.
// Each line is appended in one write of its own, and one event is one line:
// no byte of its text may end or split it.
#ifndef VARNEX_STEPS_RUN_LOG_H_
#define VARNEX_STEPS_RUN_LOG_H_

#include <string>
#include <string_view>
#include <utility>

#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/output_stream.h"
#include "steps/shown_text.h"

namespace varnex {

inline constexpr char kLogError = '!';
inline constexpr char kLogDoor = ':';
inline constexpr char kLogEvent = '+';

class RunLog {
 public:
  // `err` and `shown`: where a log that cannot be written is told, once.
  RunLog(FileSystem& files, Clock& clock, OutputStream& err, TextShown shown,
         std::string path, std::string_view task_text)
      : files_(files),
        clock_(clock),
        err_(err),
        shown_(shown),
        path_(std::move(path)),
        task_text_(task_text) {}

  // Appends one line: `mark`, then `text`, one event without its line end,
  // each control byte in it (0x00-0x1F and 0x7F) as "?".
  // A log that cannot be written is told once on the error stream and
  // written no more; the run goes on as it would without it.
  void line(char mark, std::string_view text);

 private:
  FileSystem& files_;
  Clock& clock_;
  OutputStream& err_;
  TextShown shown_;
  std::string path_;
  std::string task_text_;
  bool failed_ = false;
};

}  // namespace varnex

#endif  // VARNEX_STEPS_RUN_LOG_H_
