// The operator's three channels: the banner on the console, status lines on
// standard output, errors on standard error (messages.h).
#ifndef VARNEX_STEPS_REPORTER_H_
#define VARNEX_STEPS_REPORTER_H_

#include <initializer_list>
#include <string>
#include <string_view>

#include "convert/caller.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/output_stream.h"
#include "steps/report_stamp.h"
#include "steps/run_log.h"
#include "steps/shown_text.h"

namespace varnex {

// Shows the banner on the console in yellow, then the notice line in light
// cyan. Line ends go out as written, line feed before carriage return.
void print_banner(Console& console);

// A whole number in decimal, for a status line.
std::string decimal(long long number);

// Writes the run's status lines to standard output, each with a fresh time
// stamp, and to the run's log when there is one; under -q it writes none to
// standard output, and without a log it then reads no clock.
class Reporter {
 public:
  Reporter(OutputStream& out, Clock& clock, bool quiet,
           TextShown shown = TextShown::kEightBit, RunLog* log = nullptr)
      : out_(out), clock_(clock), quiet_(quiet), shown_(shown), log_(log) {}

  // One status line: "+ ", the stamp, a blank, then `parts` as they stand
  // (the last one ends the line); in the log with `log_mark`.
  void status(std::initializer_list<std::string_view> parts,
              char log_mark = kLogEvent);

  // A name from a record, or a path, as a part of a status line (nothing
  // under -q, where no line is written).
  std::string name(std::string_view text) const {
    return quiet() ? std::string() : shown_name(text, shown_);
  }
  std::string path(std::string_view text) const {
    return quiet() ? std::string() : shown_path(text, shown_);
  }

  // Whether no status line is written anywhere (-q, and no log).
  bool quiet() const { return quiet_ && log_ == nullptr; }

 private:
  OutputStream& out_;
  Clock& clock_;
  bool quiet_;
  TextShown shown_;
  RunLog* log_;
};

// Which values of a caller the status lines show: after -i as
// EXITINFO.BBS carries them (16-bit counters), after -o as the record now
// holds them, with the minutes left when the door changed them and the
// kilobytes downloaded.
enum class Shown { kWritten, kStored };

// The status lines of `caller`'s values; `minutes_left` is the record's
// before the door's changes (kStored only).
void report_values(const Caller& caller, Shown shown, std::int16_t minutes_left,
                   Reporter& reporter);

}  // namespace varnex

#endif  // VARNEX_STEPS_REPORTER_H_
