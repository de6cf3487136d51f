#include "dropfiles/sfdoors_dat.h"

#include "dropfiles/text_lines.h"

namespace varnex {

std::string sfdoors_dat_text(const Caller& caller) {
  const std::int64_t minutes_left = kit_minutes_left(caller);
  const std::int64_t now =
      caller.now.hour * 3600 + caller.now.minute * 60 + caller.now.second;
  TextLines lines;
  lines.add(caller.user_number);
  lines.add(caller.name);
  lines.add(caller.password);
  lines.add(caller.first_name);
  lines.add(caller.speed);
  lines.add(caller.port);
  lines.add(minutes_left);
  lines.add(now);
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

}  // namespace varnex
