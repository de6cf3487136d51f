#include "dropfiles/chain_txt.h"

#include "dropfiles/door_file_reader.h"
#include "dropfiles/text_lines.h"
#include "maximus/dos_date_time.h"

namespace varnex {
namespace {

// Every line read back, up to files downloaded.
constexpr std::size_t kLinesRead = 29;

}  // namespace

std::string chain_txt_text(const Caller& caller) {
  const bool remote = caller.speed != 0;
  TextLines lines;
  lines.add(caller.user_number);
  lines.add(kit_name(caller.alias));
  lines.add(kit_name(caller.name));
  lines.add("");
  lines.add(caller.age);
  lines.add(std::string_view(&caller.sex, 1));
  lines.add("0");
  lines.add(dos_date_text(caller.last_call_date, '/'));
  lines.add(text_screen_width(caller));
  lines.add(text_screen_length(caller));
  lines.add(caller.level);
  lines.add(caller.level >= 90 ? "1" : "0");
  lines.add(caller.level >= 100 ? "1" : "0");
  lines.add(caller.video == Video::kPlain ? "0" : "1");
  lines.add(remote ? "1" : "0");
  lines.add(kit_seconds_left(caller));
  lines.add(caller.system_path);
  lines.add(caller.system_path);
  lines.add("MAX.LOG");
  if (remote) {
    lines.add(caller.speed);
  } else {
    lines.add("KB");
  }
  lines.add(caller.port);
  lines.add(caller.system_name);
  lines.add(caller.sysop_name);
  lines.add(log_on_seconds(caller));
  lines.add(at_least_zero(caller.minutes_on_line) * 60);
  lines.add(caller.kilobytes_uploaded);
  lines.add(caller.files_uploaded);
  lines.add(caller.kilobytes_downloaded);
  lines.add(caller.files_downloaded);
  lines.add("8N1");
  return lines.take();
}

Status read_chain_txt(std::string_view text, const Caller& before,
                      std::string_view name, DoorFileChanges* changes) {
  DoorFileReader reader(text, chain_txt_text(before), name, kLinesRead);
  // The caller's name, the system path (twice), the system's and the
  // sysop's names.
  reader.require_in_place({3, 17, 18, 22, 23});
  reader.level(11, changes);
  // Line 16, the seconds the kit counted down, is not what the door gave.
  //                 K today, K up, K down, files up, files down
  reader.counters({0, 26, 28, 27, 29}, before, changes);
  return reader.status();
}

}  // namespace varnex
