// The caller of a run: everything a door file says about the caller, the
// system and the connection, built once from the last-user record, MAX.PRM
// and the command line (convert/make_caller.h). Every drop file is written
// from this value alone: this header reaches no record, so no writer can
// read a Maximus field past it.
//
// Texts for the text files have their control bytes (0x00-0x1F, 0x7F) made
// blanks, so that no value can end its line early and forge the lines after
// it. EXITINFO.BBS carries the record's texts as they are (`exit_info`).
#ifndef VARNEX_CONVERT_CALLER_H_
#define VARNEX_CONVERT_CALLER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/fixed_text.h"
#include "platform/clock.h"

namespace varnex {

enum class Video { kPlain = 0, kAnsi = 1, kAvatar = 2, kRip = 3 };

// A date as the record's fields hold it: not checked against the calendar,
// so a month of 13 stays 13.
struct CalendarDate {
  int year = 0;  // full year, e.g. 1993
  int month = 0;
  int day = 0;
};

// A time of day, hours and minutes, as the record's fields hold it.
struct ClockTime {
  int hour = 0;
  int minute = 0;
};

// "MM-DD-YY" (or with another separator: "MM/DD/YY"), YY the last two
// digits of the year.
DateText date_text(const CalendarDate& date, char separator = '-');
// "HH:MM".
TimeText time_text(const ClockTime& time);

// The caller's texts that come from the last-user record are held in place,
// each as wide as the widest text its field can give.
namespace caller_chars {
inline constexpr std::size_t kName = 36;   // the user name's field
inline constexpr std::size_t kAlias = 38;  // the alias field, or the name
// The alias of the text files, as EXITINFO.BBS's field takes it (a length
// byte and 37 characters): the record's field holds 38 when no zero ends it.
inline constexpr std::size_t kTextAlias = 37;
inline constexpr std::size_t kLocation = 25;  // as the files keep it
inline constexpr std::size_t kHomePhone = 15;
inline constexpr std::size_t kDataPhone = 19;  // Maximus 3's own field
inline constexpr std::size_t kPassword = 16;
}  // namespace caller_chars

using NameText = FixedText<caller_chars::kName>;
using AliasText = FixedText<caller_chars::kAlias>;
using LocationText = FixedText<caller_chars::kLocation>;
using HomePhoneText = FixedText<caller_chars::kHomePhone>;
using DataPhoneText = FixedText<caller_chars::kDataPhone>;
using PasswordText = FixedText<caller_chars::kPassword>;

struct Caller {
  // What only EXITINFO.BBS carries: the record's texts as they stand (the
  // user name and alias to their zero, the location cut to 25 characters,
  // the password), and the settings behind its attribute bits.
  struct ForExitInfo {
    NameText name;
    LocationText location;
    AliasText alias;
    PasswordText password;
    std::array<std::uint8_t, 4> key_flags{};  // as the record holds them
    std::uint16_t credit = 0;
    bool ansi = false;    // the video byte's ANSI bit (Maximus 2) or ANSI
    bool avatar = false;  // likewise for AVATAR
    bool clear_screen = false;
    bool more_prompt = false;
    bool hot_keys = false;
    bool full_screen = false;
    bool hidden = false;
  } exit_info;

  // The texts of the text files, control bytes blanked.
  NameText name;        // first name, a blank, last name
  NameText first_name;  // before the first blank
  NameText last_name;   // after it; empty for a one-word name
  AliasText alias;      // the record's alias (at most 37 characters); the real
                        // name when it is empty
  LocationText location;  // cut to 25 characters
  HomePhoneText home_phone;
  DataPhoneText data_phone;
  PasswordText password;  // empty when the record holds a digest

  // The caller's standing.
  std::uint16_t level = 0;  // the security level every door file carries
  // The class name the -i status line shows; none: no security line.
  std::optional<std::string_view> level_name;
  std::int16_t minutes_left = 0;
  std::int16_t minutes_on_line = 0;
  std::uint16_t calls = 0;
  std::uint16_t user_number = 0;
  bool expert = false;
  char sex = '?';  // 'M', 'F' or '?'

  // The caller's terminal.
  Video video = Video::kPlain;
  std::uint8_t screen_width = 0;   // 0 when the record has none
  std::uint8_t screen_length = 0;  // likewise

  // Dates and times, as the record's fields hold them (a date of no call
  // is 1980's month 0, day 0, as its DOS word of 0 holds it).
  CalendarDate last_call_date;
  ClockTime last_call_time;
  std::optional<CalendarDate> expiry_date;  // none: the account never ends
  std::optional<CalendarDate> birth_date;   // none when unknown
  int age = 0;                              // whole years; 0 when unknown

  // Counters.
  std::uint32_t kilobytes_uploaded = 0;
  std::uint32_t kilobytes_downloaded = 0;
  std::int32_t kilobytes_today = 0;  // signed as Maximus keeps it
  bool has_file_counts = false;      // the record keeps files up and down
  std::uint32_t files_uploaded = 0;
  std::uint32_t files_downloaded = 0;
  std::uint32_t messages_posted = 0;

  // The connection.
  std::uint16_t speed = 0;  // bits per second; 0 for a local call
  int port = 0;             // the COM port number; 0 for a local call
  std::uint16_t node = 1;   // task 0, a single-line system, is node 1
  std::optional<std::uint32_t> connection_handle;

  // The system (MAX.PRM's texts, which may be long).
  std::string system_name;
  std::string sysop_name;
  std::string sysop_first_name;
  std::string sysop_last_name;
  std::string system_path;

  LocalTime now;
};

// The longest name a split looks at; Maximus' own buffer holds 80
// characters with the terminator.
inline constexpr std::size_t kMaxSplitName = 79;

struct NameParts {
  std::string_view first;                // before the first blank
  std::optional<std::string_view> rest;  // after it; none without a blank
};

// Cuts `name` (first cut to 79 characters) at its first blank. The parts
// are views of `name`.
NameParts split_name(std::string_view name);

// A control byte (0x00-0x1F, 0x7F) made a blank; any other byte as it is.
inline char blank_if_control(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || byte == 0x7F ? ' ' : c;
}

// `text` with each control byte made a blank.
std::string blank_control_bytes(std::string_view text);

// Likewise, copied in one pass into a text held in place (cut to N).
template <std::size_t N>
FixedText<N> blank_control_bytes_in_place(std::string_view text) {
  FixedText<N> shown;
  const std::size_t size = text.size() < N ? text.size() : N;
  char* out = shown.room();
  for (std::size_t i = 0; i < size; ++i) out[i] = blank_if_control(text[i]);
  shown.set_size(size);
  return shown;
}

}  // namespace varnex

#endif  // VARNEX_CONVERT_CALLER_H_
