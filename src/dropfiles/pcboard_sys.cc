#include "dropfiles/pcboard_sys.h"

#include <algorithm>
#include <charconv>

#include "base/byte_image.h"
#include "base/fixed_text.h"
#include "dropfiles/text_lines.h"

namespace varnex {
namespace {

namespace pcb = pcboard_sys;

constexpr std::string_view kOn = "-1";
constexpr std::string_view kOff = " 0";

// A speed's digits (at most five), held in place.
FixedText<5> decimal_text(std::uint16_t number) {
  // to_chars writes no ending zero, so the length has to be set from the pointer it returns. The
  // largest 16-bit number, 65535, just fills the five places.
  FixedText<5> text;
  char* digits = text.room();
  text.set_size(static_cast<std::size_t>(
      std::to_chars(digits, digits + FixedText<5>::kCapacity, number).ptr -
      digits));
  return text;
}

}  // namespace

std::string pcboard_sys_file(const Caller& caller) {
  ByteImage<pcb::kSize> out{};
  const bool remote = caller.speed != 0;
  const bool graphics = caller.video != Video::kPlain;
  // The cast loses nothing, since kit_minutes_left gives 0 to 546.
  const auto minutes_left =
      static_cast<std::uint16_t>(kit_minutes_left(caller));
  // Whole minutes after midnight, seconds dropped: 3,725 seconds give 62, stored below as the
  // number 62 and as the text "01:02".
  const std::int64_t log_on = log_on_seconds(caller) / 60;

  put_padded(out, pcb::kDisplayAt, 2, kOn);
  put_padded(out, pcb::kPrinterAt, 2, kOff);
  put_padded(out, pcb::kPageBellAt, 2, kOff);
  put_padded(out, pcb::kCallerAlarmAt, 2, kOff);
  put_padded(out, pcb::kSysopFlagAt, 1, " ");
  put_padded(out, pcb::kErrorCorrectingAt, 2, remote ? kOn : kOff);
  put_padded(out, pcb::kGraphicsAt, 1, graphics ? "Y" : "N");
  put_padded(out, pcb::kNodeChatAt, 1, "U");
  put_padded(out, pcb::kLockedRateAt, pcb::kLockedRateWidth,
             decimal_text(caller.speed));
  // Both arms must be of one type, hence the FixedText around "Local", which fills its five places
  // exactly.
  put_padded(out, pcb::kConnectionAt, pcb::kConnectionWidth,
             remote ? decimal_text(caller.speed) : FixedText<5>("Local"));
  put_u16le(out, pcb::kUserNumberAt, caller.user_number);
  put_padded(out, pcb::kFirstNameAt, pcb::kFirstNameWidth, caller.first_name);
  put_padded(out, pcb::kPasswordAt, pcb::kPasswordWidth, caller.password);
  put_u16le(out, pcb::kLogOnMinuteAt, static_cast<std::uint16_t>(log_on));
  // Stored negated: 12 minutes on line go out as -12, and a negative count as 0.
  put_s16le(out, pcb::kMinutesUsedAt,
            static_cast<std::int16_t>(-at_least_zero(caller.minutes_on_line)));
  const LocalTime log_on_time{.hour = static_cast<int>(log_on / 60),
                              .minute = static_cast<int>(log_on % 60)};
  put_padded(out, pcb::kLogOnTimeAt, pcb::kTimeWidth, clock_time(log_on_time));
  put_u16le(out, pcb::kMinutesAllowedAt, minutes_left);
  put_u16le(out, pcb::kKilobytesAllowedAt, pcb::kNoDailyLimit);
  put_padded(out, pcb::kLanguageAt, pcb::kLanguageWidth, "");
  put_padded(out, pcb::kRealNameAt, pcb::kRealNameWidth, caller.name);
  put_u16le(out, pcb::kMinutesLeftAt, minutes_left);
  // Capped before it is narrowed to a byte, so a higher node becomes 254 instead of wrapping.
  put_u8(out, pcb::kNodeAt,
         static_cast<std::uint8_t>(std::min<int>(caller.node, pcb::kMostNode)));
  put_padded(out, pcb::kNextEventAt, pcb::kTimeWidth, "00:00");
  put_padded(out, pcb::kEventActiveAt, 2, kOff);
  put_padded(out, pcb::kReservedFlagAt, 2, kOff);
  // One digit: a port above 9 (or none) reads as the local "0".
  const bool one_digit = caller.port >= 0 && caller.port <= 9;
  put_u8(out, pcb::kComPortAt,
         static_cast<std::uint8_t>('0' + (one_digit ? caller.port : 0)));
  put_padded(out, pcb::kReservedCharAt, 1, " ");
  // A RIP caller gets this bit on top of the "Y" and the ANSI byte, because graphics holds for
  // every video mode but kPlain.
  put_u8(out, pcb::kRipBitsAt, caller.video == Video::kRip ? pcb::kRipBit : 0);
  put_u8(out, pcb::kAnsiAt, graphics ? 1 : 0);
  put_padded(out, pcb::kYesKeyAt, 1, "Y");
  put_padded(out, pcb::kNoKeyAt, 1, "N");
  // Built from a range, not a C string, so zero bytes inside the image do not end it early.
  return std::string(out.begin(), out.end());
}

}  // namespace varnex
