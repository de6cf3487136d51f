/*
 * Writes the caller as one line per field, in an order that is itself the format. The names and
 * the password are cut to the lengths the door kit can hold; the other texts go out whole.
 */
#include "dropfiles/tribbs_sys.h"

#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

// What the widely used kit's 15-byte buffer keeps of line 3.
constexpr std::size_t kPasswordChars = 12;

}  // namespace

std::string tribbs_sys_text(const Caller& caller) {
  const bool remote = caller.speed != 0;
  TextLines lines;
  lines.add(caller.user_number);
  lines.add(kit_name(caller.name));
  // The view makes substr cut without copying the string; a shorter password passes unchanged.
  lines.add(std::string_view(caller.password).substr(0, kPasswordChars));
  lines.add(caller.level);
  lines.add(yes_no(caller.expert));
  lines.add(yes_no(caller.video != Video::kPlain));
  lines.add(kit_minutes_left(caller));
  lines.add(caller.home_phone);
  lines.add(caller.location);
  lines.add(birth_date_text(caller.birth_date));
  lines.add(caller.node);
  lines.add(caller.port);
  // The same speed fills two lines, 13 as the caller's and 14 as the locked rate.
  lines.add(caller.speed);
  lines.add(caller.speed);
  lines.add("Y");
  lines.add(yes_no(remote));
  lines.add(caller.system_name);
  lines.add(caller.sysop_name);
  lines.add(kit_name(caller.alias));
  lines.add(yes_no(caller.video == Video::kRip));
  return lines.take();
}

}  // namespace varnex
