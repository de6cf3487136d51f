#include "dropfiles/door_sys.h"

#include "dropfiles/door_file_reader.h"
#include "dropfiles/line_table.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// The shortest form door kits take.
constexpr std::size_t kShortFormLines = 31;

std::string_view graphics(Video video) {
  switch (video) {
    case Video::kAnsi:
    case Video::kAvatar:
      return "GR";
    case Video::kRip:
      return "RIP";
    default:
      return "NG";
  }
}

DateText expiry_text(const Caller& caller) {
  // What Maximus' own DOOR.SYS writes for an account that never ends.
  if (!caller.expiry_date) return DateText("01/01/99");
  return date_text(*caller.expiry_date, '/');
}

using F = LineForm;
using R = ReadBack;
using C = const Caller&;

// The seconds and minutes left are what the kit counted down while the
// door ran: Maximus charges the door's minutes by its own clock, and what
// the door gave or took are the time credits. The locked rate is "1" in a
// kit's rewrite of a local call. Of the dates only the birth date keeps
// its form: a line added to or dropped from the whole file moves a path or
// a name onto a line that no longer reads so (33 to 36), or a time or a
// number out of its form after them, and one added to the short form moves
// line 31 ("9999") onto the birth date.
constexpr TextLine kLines[] = {
    {1, [](TextLines& o, C c) { o.add_joined("COM", c.port, ":"); }, F::kText},
    {2, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},
    {3, fixed<"8">, F::kNumber},
    {4, [](TextLines& o, C c) { o.add(c.node); }, F::kNumber},
    {5, [](TextLines& o, C c) { o.add(c.speed); }, F::kNumber},
    {6, fixed<"Y">, F::kYesNo},  // screen
    {7, fixed<"Y">, F::kYesNo},  // printer
    {8, fixed<"Y">, F::kYesNo},  // bell
    {9, fixed<"Y">, F::kYesNo},  // alarm
    {10, [](TextLines& o, C c) { o.add(c.name); }, F::kName},
    {11, [](TextLines& o, C c) { o.add(c.location); }, F::kText},
    {12, [](TextLines& o, C c) { o.add(c.home_phone); }, F::kText},
    {13, [](TextLines& o, C c) { o.add(c.data_phone); }, F::kText},
    {14, [](TextLines& o, C c) { o.add(c.password); }, F::kText},
    {15, [](TextLines& o, C c) { o.add(c.level); }, F::kNumber, R::kLevel},
    {16, [](TextLines& o, C c) { o.add(c.calls); }, F::kNumber},
    {17, [](TextLines& o, C c) { o.add(date_text(c.last_call_date, '/')); },
     F::kText},
    {18, [](TextLines& o, C c) { o.add(kit_seconds_left(c)); }, F::kText},
    {19, [](TextLines& o, C c) { o.add(kit_minutes_left(c)); }, F::kText},
    {20, [](TextLines& o, C c) { o.add(graphics(c.video)); }, F::kText},
    {21, [](TextLines& o, C c) { o.add(text_screen_length(c)); }, F::kNumber},
    {22, [](TextLines& o, C c) { o.add(yes_no(c.expert)); }, F::kYesNo},
    {23, fixed<"1,2,3,4,5,6,7">, F::kText},  // conferences
    {24, fixed<"1">, F::kNumber},            // conference last in
    {25, [](TextLines& o, C c) { o.add(expiry_text(c)); }, F::kText},
    {26, [](TextLines& o, C c) { o.add(c.user_number); }, F::kNumber},
    {27, fixed<"X">, F::kText},  // default protocol
    {28, [](TextLines& o, C c) { o.add(c.files_uploaded); }, F::kNumber,
     R::kFilesUploaded},
    {29, [](TextLines& o, C c) { o.add(c.files_downloaded); }, F::kNumber,
     R::kFilesDownloaded},
    {30, [](TextLines& o, C c) { o.add(at_least_zero(c.kilobytes_today)); },
     F::kNumber, R::kKilobytesToday},
    {31, fixed<"9999">, F::kNumber},  // daily limit in K
    {32, [](TextLines& o, C c) { o.add(birth_date_text(c.birth_date)); },
     F::kDate},
    {33, [](TextLines& o, C c) { o.add(c.system_path); }, F::kAsWritten},
    {34, [](TextLines& o, C c) { o.add(c.system_path); }, F::kAsWritten},
    {35, [](TextLines& o, C c) { o.add(c.sysop_name); }, F::kName},
    {36, [](TextLines& o, C c) { o.add(c.alias); }, F::kName},
    {37, fixed<"00:00">, F::kTime},  // next event
    {38, [](TextLines& o, C c) { o.add(yes_no(c.speed != 0)); }, F::kYesNo},
    {39, fixed<"N">, F::kYesNo},
    {40, fixed<"Y">, F::kYesNo},   // record locking
    {41, fixed<"7">, F::kNumber},  // default colour
    {42, fixed<"0">, F::kNumber, R::kTimeCredit},
    {43, [](TextLines& o, C c) { o.add(date_text(c.last_call_date, '/')); },
     F::kText},  // the date new files are listed from
    {44, [](TextLines& o, C c) { o.add(clock_time(c.now)); }, F::kTime},
    {45, [](TextLines& o, C c) { o.add(time_text(c.last_call_time)); },
     F::kTime},
    {46, fixed<"9999">, F::kNumber},  // daily file limit
    {47, fixed<"0">, F::kNumber},     // files today
    {48, [](TextLines& o, C c) { o.add(c.kilobytes_uploaded); }, F::kNumber,
     R::kKilobytesUploaded},
    {49, [](TextLines& o, C c) { o.add(c.kilobytes_downloaded); }, F::kNumber,
     R::kKilobytesDownloaded},
    {50, fixed<"">, F::kText},     // comment
    {51, fixed<"0">, F::kNumber},  // doors opened
    {52, [](TextLines& o, C c) { o.add(c.messages_posted); }, F::kNumber},
};
static_assert(numbered_in_order(kLines));

}  // namespace

std::string door_sys_text(const Caller& caller) {
  return render_lines<kLines>(caller);
}

Status read_door_sys(std::string_view text, const Caller& before,
                     std::string_view name, DoorFileChanges* changes) {
  return read_text_door_file(text, kLines, kShortFormLines, KitRewrite{},
                             before, name, changes);
}

}  // namespace varnex
