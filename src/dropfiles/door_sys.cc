#include "dropfiles/door_sys.h"

#include "dropfiles/door_file_reader.h"
#include "dropfiles/text_lines.h"
#include "maximus/dos_date_time.h"

namespace varnex {
namespace {

// The shortest form door kits take, and the lines of the long form read.
constexpr std::size_t kShortFormLines = 31;
constexpr std::size_t kTimeCreditLine = 42;
constexpr std::size_t kKilobytesDownloadedLine = 49;
// The lines that must read as written: the caller's name, the system path
// (twice) and the sysop's name.
constexpr std::size_t kNameLine = 10;
constexpr std::size_t kSystemPathLine = 33;
constexpr std::size_t kSysopNameLine = 35;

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
  return dos_date_text(*caller.expiry_date, '/');
}

}  // namespace

std::string door_sys_text(const Caller& caller) {
  const bool remote = caller.speed != 0;
  const DateText last_call = dos_date_text(caller.last_call_date, '/');
  const std::int64_t minutes_left = kit_minutes_left(caller);
  TextLines lines;
  lines.add_joined("COM", caller.port, ":");
  lines.add(caller.speed);
  lines.add("8");
  lines.add(caller.node);
  lines.add(caller.speed);
  for (int i = 0; i < 4; ++i) lines.add("Y");
  lines.add(caller.name);
  lines.add(caller.location);
  lines.add(caller.home_phone);
  lines.add(caller.data_phone);
  lines.add(caller.password);
  lines.add(caller.level);
  lines.add(caller.calls);
  lines.add(last_call);
  lines.add(kit_seconds_left(caller));
  lines.add(minutes_left);
  lines.add(graphics(caller.video));
  lines.add(text_screen_length(caller));
  lines.add(yes_no(caller.expert));
  lines.add("1,2,3,4,5,6,7");
  lines.add("1");
  lines.add(expiry_text(caller));
  lines.add(caller.user_number);
  lines.add("X");
  lines.add(caller.files_uploaded);
  lines.add(caller.files_downloaded);
  lines.add(at_least_zero(caller.kilobytes_today));
  lines.add("9999");
  lines.add(birth_date_text(caller.birth_date));
  lines.add(caller.system_path);
  lines.add(caller.system_path);
  lines.add(caller.sysop_name);
  lines.add(caller.alias);
  lines.add("00:00");
  lines.add(yes_no(remote));
  lines.add("N");
  lines.add("Y");
  lines.add("7");
  lines.add("0");
  lines.add(last_call);
  lines.add(clock_time(caller.now));
  lines.add(dos_time_text(caller.last_call_time));
  lines.add("9999");
  lines.add("0");
  lines.add(caller.kilobytes_uploaded);
  lines.add(caller.kilobytes_downloaded);
  lines.add("");
  lines.add("0");
  lines.add(caller.messages_posted);
  return lines.take();
}

Status read_door_sys(std::string_view text, const Caller& before,
                     std::string_view name, DoorFileChanges* changes) {
  DoorFileReader reader(text, door_sys_text(before), name, kShortFormLines);
  reader.require_in_place(
      {kNameLine, kSystemPathLine, kSystemPathLine + 1, kSysopNameLine});
  reader.level(15, changes);
  // Lines 18 and 19 are what the kit counted down while the door ran:
  // Maximus charges the door's minutes by its own clock. What the door gave
  // or took is line 42.
  if (reader.lines() >= kTimeCreditLine) {
    reader.time_credit(kTimeCreditLine, changes);
  }
  // Lines 48 and 49 are read only from the long form.
  const bool long_form = reader.lines() >= kKilobytesDownloadedLine;
  //                 K today, K up, K down, files up, files down
  reader.counters({30, long_form ? 48u : 0u, long_form ? 49u : 0u, 28, 29},
                  before, changes);
  return reader.status();
}

}  // namespace varnex
