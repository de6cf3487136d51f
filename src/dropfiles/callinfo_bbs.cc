/*
 * Builds the text of CALLINFO.BBS from a Caller. A door knows a value only by its position, so the
 * order of the add calls is the file format, and a value that is not known still needs its line.
 */
#include "dropfiles/callinfo_bbs.h"

#include "dropfiles/text_lines.h"
#include "maximus/dos_date_time.h"

namespace varnex {
namespace {

// Only exact speeds have a code of their own: 14400 gives 7, not the code of a neighbouring speed.
int speed_code(std::uint16_t speed) {
  switch (speed) {
    case 0:
      return 5;
    case 300:
      return 1;
    case 1200:
      return 2;
    case 2400:
      return 0;
    case 9600:
      return 3;
    case 19200:
      return 4;
    case 38400:
      return 6;
    default:
      return 7;
  }
}

}  // namespace

std::string callinfo_bbs_text(const Caller& caller) {
  // Speed 0 marks a local call here and in speed_code, so code 5 and "LOCAL" go together.
  const bool remote = caller.speed != 0;
  const std::int64_t minutes_left = kit_minutes_left(caller);
  const TimeText now_time = clock_time(caller.now);
  const DateText now_date = clock_date(caller.now);
  const DateText last_call_date = dos_date_text(caller.last_call_date, '/');
  TextLines lines;
  lines.add(caller.name);
  lines.add(speed_code(caller.speed));
  lines.add(caller.location);
  lines.add(caller.level);
  lines.add(minutes_left);
  // Every mode but plain counts as colour.
  lines.add(caller.video == Video::kPlain ? "MONO" : "COLOR");
  lines.add(caller.password);
  lines.add(caller.user_number);
  lines.add(kit_seconds_left(caller));
  lines.add(now_time);
  lines.add_joined(now_time, " ", now_date);
  lines.add("ABCDEFGH");
  lines.add("0");
  lines.add("9999");
  // The count is signed in the record; a negative one is written as 0.
  lines.add(at_least_zero(caller.kilobytes_today));
  lines.add("9999");
  lines.add(caller.home_phone);
  lines.add_joined(last_call_date, " ", dos_time_text(caller.last_call_time));
  lines.add(caller.expert ? "EXPERT" : "NOVICE");
  lines.add("All");
  lines.add(last_call_date);
  lines.add(caller.calls);
  lines.add(text_screen_length(caller));
  lines.add("0");
  lines.add(caller.files_uploaded);
  lines.add(caller.files_downloaded);
  lines.add("8");
  lines.add(remote ? "REMOTE" : "LOCAL");
  lines.add_joined("COM", caller.port);
  lines.add(birth_date_text(caller.birth_date));
  lines.add(caller.speed);
  lines.add("FALSE");
  lines.add("Normal Connection");
  lines.add_joined(now_date, " ", now_time);
  lines.add(caller.node);
  lines.add("0");
  return lines.take();
}

}  // namespace varnex
