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

#include "platform/clock.h"

namespace varnex {

enum class Video { kPlain = 0, kAnsi = 1, kAvatar = 2, kRip = 3 };

struct CalendarDate {
  int year = 0;  // full year, e.g. 1993
  int month = 0;
  int day = 0;
};

struct Caller {
  // What only EXITINFO.BBS carries: the record's texts as they stand (the
  // user name and alias to their zero, the location cut to 25 characters,
  // the password), and the settings behind its attribute bits.
  struct ForExitInfo {
    std::string name;
    std::string location;
    std::string alias;
    std::string password;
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
  std::string name;        // first name, a blank, last name
  std::string first_name;  // before the first blank
  std::string last_name;   // after it; empty for a one-word name
  std::string alias;       // the record's alias; the real name when it is empty
  std::string location;    // cut to 25 characters
  std::string home_phone;
  std::string data_phone;
  std::string password;  // empty when the record holds a digest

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

  // Dates (DOS words as the record holds them, 0 when unknown).
  std::uint16_t last_call_date = 0;
  std::uint16_t last_call_time = 0;
  std::optional<std::uint16_t> expiry_date;  // none: the account never ends
  std::optional<CalendarDate> birth_date;    // none when unknown
  int age = 0;                               // whole years; 0 when unknown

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

  // The system.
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

// `text` with each control byte (0x00-0x1F, 0x7F) made a blank.
std::string blank_control_bytes(std::string_view text);

}  // namespace varnex

#endif  // VARNEX_CONVERT_CALLER_H_
