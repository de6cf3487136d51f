#include "steps/reporter.h"

#include <charconv>

#include "base/version.h"

namespace varnex {
namespace {

constexpr std::uint8_t kBannerAttribute = 14;  // yellow on black
constexpr std::uint8_t kNoticeAttribute = 11;  // light cyan on black

// The version as "2.00", the major number and the minor as two digits. A
// literal: nothing is formatted for a console that may not be there.
constexpr std::string_view kBannerTitle =
    "\n\rVarnex v" VARNEX_BANNER_VERSION
    " Maximus-CBCS LastUser to ExitInfo Conversion Utility.\n\r";

}  // namespace

void print_banner(Console& console) {
  console.set_attribute(kBannerAttribute);
  console.write(kBannerTitle);
  console.set_attribute(kNoticeAttribute);
  console.write(
      "Writes EXITINFO.BBS and DORINFO1.DEF for doors, and carries a door's "
      "changes back.\n\r\n\r");
}

std::string decimal(long long number) {
  char digits[24];
  return std::string(digits,
                     std::to_chars(digits, digits + sizeof digits, number).ptr);
}

void Reporter::status(std::initializer_list<std::string_view> parts,
                      char log_mark) {
  if (quiet()) return;
  std::string text;
  for (const std::string_view part : parts) text.append(part);
  if (log_ != nullptr) {
    // The line end is the last part's own; a name or a path before it
    // holds none (name() and path() show it without), and the log ends
    // its lines itself.
    std::string_view event = text;
    while (event.ends_with('\n')) event.remove_suffix(1);
    log_->line(log_mark, event);
  }
  if (quiet_) return;
  std::string line = "+ ";
  line.append(report_stamp(clock_.now()));
  line.push_back(' ');
  line.append(text);
  out_.write(line);
}

void report_values(const Caller& caller, Shown shown, std::int16_t minutes_left,
                   Reporter& reporter) {
  if (caller.level_name) {
    reporter.status({"Security Level : ", decimal(caller.level), " - ",
                     *caller.level_name, "\n"});
  }
  reporter.status({"Time Online    : ", decimal(caller.minutes_on_line), "\n"});
  const bool stored = shown == Shown::kStored;
  if (stored && caller.minutes_left != minutes_left) {
    reporter.status({"Time Left      : ", decimal(caller.minutes_left), "\n"});
  }
  // After -i the screen shows the 16 bits that EXITINFO.BBS carries.
  const auto counter = [stored](std::int64_t value) {
    return stored ? decimal(value) : decimal(static_cast<std::uint16_t>(value));
  };
  reporter.status({"Downloads Today: ", counter(caller.kilobytes_today), "\n"});
  reporter.status(
      {"Uploads        : ", counter(caller.kilobytes_uploaded), "\n"});
  if (stored) {
    reporter.status(
        {"DownloadsK     : ", decimal(caller.kilobytes_downloaded), "\n"});
  }
}

}  // namespace varnex
