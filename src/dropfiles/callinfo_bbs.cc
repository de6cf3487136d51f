/*
 * Turns a finished Caller into the text of CALLINFO.BBS, a drop file of 36 numbered lines. One
 * constant table holds the layout: an entry has its line number, a function that adds the line's
 * text, and a LineForm. callinfo_bbs_text hands that table to render_lines with the caller. The
 * Caller is only read, so the values must already be cut and blanked, as make_caller does.
 */
#include "dropfiles/callinfo_bbs.h"

#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// The match is exact: 14400 or 57600 gives 7, not the code of the nearest speed. The codes do not
// rise with the speed, and 0 is a real code (2400), so it cannot stand for "no speed".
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

DateText last_call_date(const Caller& caller) {
  return date_text(caller.last_call_date, '/');
}

using F = LineForm;
using C = const Caller&;

constexpr TextLine kLines[] = {
    {1, [](TextLines& o, C c) { o.add(c.name); }, F::kName},
    {2,  // speed code: 5 local, 1 = 300, 2 = 1200, 0 = 2400, 3 = 9600,
         // 4 = 19200, 6 = 38400, 7 other
     [](TextLines& o, C c) { o.add(speed_code(c.speed)); }, F::kNumber},
    {3, [](TextLines& o, C c) { o.add(c.location); }, F::kText},
    {4, [](TextLines& o, C c) { o.add(c.level); }, F::kNumber},
    {5, [](TextLines& o, C c) { o.add(kit_minutes_left(c)); }, F::kNumber},
    {6,
     [](TextLines& o, C c) {
       // Only kPlain is MONO, so ANSI, AVATAR and RIP callers get COLOR. Video mode 3 thus gives
       // COLOR from a Maximus 3 record but MONO from a Maximus 2 one, where video_of makes it
       // plain.
       o.add(c.video == Video::kPlain ? "MONO" : "COLOR");
     },
     F::kColorMono},
    {7, [](TextLines& o, C c) { o.add(c.password); }, F::kText},
    {8, [](TextLines& o, C c) { o.add(c.user_number); }, F::kNumber},
    {9, [](TextLines& o, C c) { o.add(kit_seconds_left(c)); }, F::kNumber},
    {10, [](TextLines& o, C c) { o.add(clock_time(c.now)); }, F::kTime},
    {11,  // now, "HH:MM MM/DD/YY"
     [](TextLines& o, C c) {
       o.add_joined(clock_time(c.now), " ", clock_date(c.now));
     },
     F::kText},
    {12, fixed<"ABCDEFGH">, F::kText},  // conferences
    {13, fixed<"0">, F::kNumber},       // files today
    {14, fixed<"9999">, F::kNumber},    // daily file limit
    {15, [](TextLines& o, C c) { o.add(at_least_zero(c.kilobytes_today)); },
     F::kNumber},
    {16, fixed<"9999">, F::kNumber},  // daily limit in K
    {17, [](TextLines& o, C c) { o.add(c.home_phone); }, F::kText},
    {18,  // last call, "MM/DD/YY HH:MM"
     [](TextLines& o, C c) {
       o.add_joined(last_call_date(c), " ", time_text(c.last_call_time));
     },
     F::kText},
    {19, [](TextLines& o, C c) { o.add(c.expert ? "EXPERT" : "NOVICE"); },
     F::kText},
    {20, fixed<"All">, F::kText},  // protocol
    {21,                           // the date new files are listed from
     [](TextLines& o, C c) { o.add(last_call_date(c)); }, F::kDate},
    {22, [](TextLines& o, C c) { o.add(c.calls); }, F::kNumber},
    {23, [](TextLines& o, C c) { o.add(text_screen_length(c)); }, F::kNumber},
    {24, fixed<"0">, F::kNumber},  // highest message read
    {25, [](TextLines& o, C c) { o.add(c.files_uploaded); }, F::kNumber},
    {26, [](TextLines& o, C c) { o.add(c.files_downloaded); }, F::kNumber},
    {27, fixed<"8">, F::kNumber},
    {28, [](TextLines& o, C c) { o.add(c.speed != 0 ? "REMOTE" : "LOCAL"); },
     F::kText},
    {29, [](TextLines& o, C c) { o.add_joined("COM", c.port); }, F::kText},
    {30, [](TextLines& o, C c) { o.add(birth_date_text(c.birth_date)); },
     F::kDate},
    {31, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},
    {32, fixed<"FALSE">, F::kTrueFalse},
    {33, fixed<"Normal Connection">, F::kText},
    {34,  // now, "MM/DD/YY HH:MM"
     [](TextLines& o, C c) {
       o.add_joined(clock_date(c.now), " ", clock_time(c.now));
     },
     F::kText},
    {35, [](TextLines& o, C c) { o.add(c.node); }, F::kNumber},
    {36, fixed<"0">, F::kNumber},  // door number
};
static_assert(numbered_in_order(kLines));

}  // namespace

std::string callinfo_bbs_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

}  // namespace varnex
