/*
 * Writes the caller as lines whose position alone gives their meaning, and reads a door's rewrite
 * of them back. Reading rebuilds the written text from the earlier caller and hands both to a
 * DoorFileReader, which checks the identifying lines, then takes the level and the counters. The
 * line numbers used in reading count the add calls in writing, so the two must change together.
 */
#include "dropfiles/sfdoors_dat.h"

#include "dropfiles/door_file_reader.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// Door kits refuse fewer lines; so does the read back.
constexpr std::size_t kLines = 32;

}  // namespace

std::string sfdoors_dat_text(const Caller& caller) {
  const std::int64_t minutes_left = kit_minutes_left(caller);
  TextLines lines;
  lines.add(caller.user_number);
  lines.add(caller.name);
  lines.add(caller.password);
  lines.add(caller.first_name);
  lines.add(caller.speed);
  lines.add(caller.port);
  lines.add(minutes_left);
  lines.add(seconds_after_midnight(caller));
  lines.add(caller.system_path);
  lines.add(true_false(caller.video != Video::kPlain));
  lines.add(caller.level);
  lines.add(caller.files_uploaded);
  lines.add(caller.files_downloaded);
  lines.add(minutes_left);
  lines.add(log_on_seconds(caller));
  lines.add("0");
  for (int i = 0; i < 3; ++i) lines.add(true_false(false));
  lines.add(caller.speed);
  lines.add(true_false(false));
  lines.add("0");
  lines.add("0");
  lines.add(caller.node);
  lines.add("9999");
  lines.add("0");
  lines.add("9999");
  lines.add(at_least_zero(caller.kilobytes_today));
  lines.add(caller.kilobytes_uploaded);
  lines.add(caller.kilobytes_downloaded);
  lines.add(caller.home_phone);
  lines.add(caller.location);
  return lines.take();
}

Status read_sfdoors_dat(std::string_view text, const Caller& before,
                        std::string_view name, DoorFileChanges* changes) {
  // `before` must hold the values the file was written from, or unchanged lines would look
  // changed.
  DoorFileReader reader(text, sfdoors_dat_text(before), name, kLines);
  // The caller's name, first name and the system path.
  reader.require_in_place({2, 4, 9});
  reader.level(11, changes);
  //                 K today, K up, K down, files up, files down
  reader.counters({28, 29, 30, 12, 13}, before, changes);
  // The outcome of the steps above is taken from the reader here.
  return reader.status();
}

}  // namespace varnex
