// A small caller for the tests of the text drop files: a last-user record
// built field by field from the named offsets, the sample MAX.PRM, the
// options and the clock, and the lines of a file written from them.
#ifndef VARNEX_TESTS_SUPPORT_CALLER_FIXTURE_H_
#define VARNEX_TESTS_SUPPORT_CALLER_FIXTURE_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "convert/make_caller.h"
#include "maximus/last_user_record.h"
#include "maximus/privilege.h"
#include "maximus/prm_config.h"
#include "options/command_line.h"
#include "platform/clock.h"
#include "sample_system.h"
#include "steps/load.h"
#include "support/memory_file_system.h"

namespace varnex::testing {

// Maximus keeps the alias in the 21 bytes before the home phone.
inline constexpr std::size_t kAliasKept =
    last_user::kHomePhoneAt - last_user::kAliasAt;

// Writes `text` at `offset`, the rest of its `width` bytes zero.
inline void put_text(LastUserRecord& record, std::size_t offset,
                     std::size_t width, std::string_view text) {
  std::fill_n(record.bytes.begin() + static_cast<std::ptrdiff_t>(offset), width,
              0);
  std::copy(text.begin(), text.end(),
            record.bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A DOS date word and time word.
inline std::uint16_t dos_date(int year, int month, int day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}
inline std::uint16_t dos_time(int hour, int minute, int second) {
  return static_cast<std::uint16_t>((hour << 11) | (minute << 5) |
                                    (second / 2));
}

// Everything make_caller reads. The record of `small()` holds:
//   name "Ann Lee", location "Oslo", no alias, home phone "555-0100",
//   user number 7, 30 minutes left, password "PASS", 12 calls, help
//   REGULAR, video 0, NORMAL (level 30), 5 minutes on line, 2400 bit/s,
//   screen 80 x 25, last call 31 Dec 1999 23:58, no expiry, sex 2,
//   100 K up, 200 K down, 10 K today.
// MAX.PRM is the sample's (port 1, system path C:\MAX); the clock reads
// 5 March 2000, 14:03:09.
struct CallerSetup {
  LastUserRecord record;
  PrmFields fields = sample_prm_fields("C:\\MAX");
  RunOptions options;
  LocalTime now{5, 3, 14, 3, 9, 2000};

  static CallerSetup small() {
    namespace lu = last_user;
    CallerSetup setup;
    LastUserRecord& r = setup.record;
    put_text(r, lu::kUserNameAt, lu::kUserNameWidth, "Ann Lee");
    put_text(r, lu::kLocationAt, lu::kLocationWidth, "Oslo");
    put_text(r, lu::kHomePhoneAt, lu::kHomePhoneWidth, "555-0100");
    put_u16le(r.bytes, lu::kUserNumberAt, 7);
    put_s16le(r.bytes, lu::kMinutesLeftAt, 30);
    put_text(r, lu::kPasswordAt, lu::kPasswordWidth, "PASS");
    put_u16le(r.bytes, lu::kCallsAt, 12);
    put_u8(r.bytes, lu::kHelpLevelAt, 0x04);
    put_u8(r.bytes, lu::kVideoModeAt, 0);
    put_s16le(r.bytes, lu::kPrivilegeAt, privilege::kNormal);
    put_s16le(r.bytes, lu::kMinutesOnLineAt, 5);
    put_u16le(r.bytes, lu::kSpeedAt, 2400);
    put_u8(r.bytes, lu::kScreenWidthAt, 80);
    put_u8(r.bytes, lu::kScreenLengthAt, 25);
    put_u16le(r.bytes, lu::kLastCallDateAt, dos_date(1999, 12, 31));
    put_u16le(r.bytes, lu::kLastCallTimeAt, dos_time(23, 58, 0));
    put_u8(r.bytes, lu::kSexAt, 2);
    put_u32le(r.bytes, lu::kKilobytesUploadedAt, 100);
    put_u32le(r.bytes, lu::kKilobytesDownloadedAt, 200);
    put_s32le(r.bytes, lu::kKilobytesTodayAt, 10);
    return setup;
  }
};

// Changes to the small caller that the tables of every format share.
namespace arrange {
namespace lu = last_user;
inline void as_is(CallerSetup&) {}
inline void local_call(CallerSetup& s) {
  put_u16le(s.record.bytes, lu::kSpeedAt, 0);
}
inline void one_word_name(CallerSetup& s) {
  put_text(s.record, lu::kUserNameAt, lu::kUserNameWidth, "Cher");
}
inline void with_alias(CallerSetup& s) {
  put_text(s.record, lu::kAliasAt, kAliasKept, "Nightjar");
}
// Letters in every byte of the alias field (72-109), no zero to end them.
inline void alias_of_38(CallerSetup& s) {
  for (std::size_t i = 0; i < 38; ++i) {
    put_u8(s.record.bytes, 72 + i, static_cast<std::uint8_t>('a' + i % 26));
  }
}
// A tab and a DEL in the name, CR LF in the location, a 0x01 in the alias.
inline void control_bytes(CallerSetup& s) {
  put_text(s.record, lu::kUserNameAt, lu::kUserNameWidth, "Ann\tLee\x7f");
  put_text(s.record, lu::kLocationAt, lu::kLocationWidth, "Oslo\r\n100");
  put_text(s.record, lu::kAliasAt, kAliasKept, "Night\x01jar");
}
inline void screen_length_0(CallerSetup& s) {
  put_u8(s.record.bytes, lu::kScreenLengthAt, 0);
}
inline void screen_width_0(CallerSetup& s) {
  put_u8(s.record.bytes, lu::kScreenWidthAt, 0);
}
template <std::uint8_t kMode>
void video(CallerSetup& s) {
  put_u8(s.record.bytes, lu::kVideoModeAt, kMode);
}
inline void port_12_by_option(CallerSetup& s) { s.options.port_override = 12; }
inline void port_11_in_config(CallerSetup& s) { s.fields.port = 11; }
inline void local_call_port_12(CallerSetup& s) {
  local_call(s);
  port_12_by_option(s);
}
inline void downloads_today_negative(CallerSetup& s) {
  put_s32le(s.record.bytes, lu::kKilobytesTodayAt, -5);
}
inline void minutes_left_negative(CallerSetup& s) {
  put_s16le(s.record.bytes, lu::kMinutesLeftAt, -3);
}
template <std::int16_t kTask>
void task(CallerSetup& s) {
  s.options.task_number = kTask;
}
inline void password_digest(CallerSetup& s) {
  put_u8(s.record.bytes, lu::kOptionBitsAt, 0x40);
}
inline void expert(CallerSetup& s) {
  put_u8(s.record.bytes, lu::kHelpLevelAt, 0x02);
}
inline void novice(CallerSetup& s) {
  put_u8(s.record.bytes, lu::kHelpLevelAt, 0x06);
}
template <Privilege kClass>
void privilege_class(CallerSetup& s) {
  put_s16le(s.record.bytes, lu::kPrivilegeAt, kClass);
}
template <std::int16_t kMinutes>
void minutes_left(CallerSetup& s) {
  put_s16le(s.record.bytes, lu::kMinutesLeftAt, kMinutes);
}
// A name of `kChars` characters: "Bartholomew " and then letters.
template <std::size_t kChars>
void long_name(CallerSetup& s) {
  std::string name = "Bartholomew ";
  while (name.size() < kChars)
    name.push_back(static_cast<char>('a' + name.size() % 26));
  put_text(s.record, lu::kUserNameAt, lu::kUserNameWidth,
           name.substr(0, kChars));
}
inline void password_15(CallerSetup& s) {
  put_text(s.record, lu::kPasswordAt, lu::kPasswordWidth, "ABCDEFGHIJKLMNO");
}
// The small caller on a Maximus 3 record: level 30 at 404, 4 files up and
// 9 down, born 15 June 1970, data phone "555-0199", 3 messages posted.
inline void maximus3(CallerSetup& s) {
  namespace m3 = maximus3;
  s.record.is_maximus3 = true;
  set_m3_level(s.record, 30);
  set_m3_files_uploaded(s.record, 4);
  set_m3_files_downloaded(s.record, 9);
  put_u16le(s.record.bytes, m3::kBirthYearAt, 70);
  put_u8(s.record.extension, m3::kBirthDayAt - lu::kSize, 15);
  put_u8(s.record.extension, m3::kBirthMonthAt - lu::kSize, 6);
  put_text(s.record, m3::kDataPhoneAt, m3::kDataPhoneWidth, "555-0199");
  put_u32le(s.record.bytes, m3::kMessagesPostedAt, 3);
}
template <std::uint8_t kMode>
void maximus3_video(CallerSetup& s) {
  maximus3(s);
  video<kMode>(s);
}
}  // namespace arrange

// The configuration of `fields`, read as a run reads MAX.PRM.
inline PrmConfig config_of(const PrmFields& fields) {
  MemoryFileSystem files;
  files.files["MAX.PRM"] = make_prm_image(fields);
  PrmConfig config;
  EXPECT_TRUE(load_config(files, "MAX.PRM", &config).ok());
  return config;
}

inline Caller caller_of(const CallerSetup& setup) {
  return make_caller(setup.record, config_of(setup.fields), setup.options,
                     setup.now);
}

// The lines of a text drop file, each without its CR LF; a last line that
// lacks it comes back marked "<unterminated>", a lone LF stays in its line.
inline std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    if (end == std::string::npos) {
      lines.push_back("<unterminated>" + text.substr(start));
      break;
    }
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

// One row of a line table: what the row shows, how it changes the small
// caller, the 1-based line and the line's text.
struct LineCase {
  const char* what;
  void (*arrange)(CallerSetup& setup);
  std::size_t line;
  const char* expected;
};

// Checks every row of `cases` against `text_of` (a drop file's writer),
// which must write `line_count` lines each ending in CR LF.
template <typename Writer>
void check_lines(const LineCase* begin, const LineCase* end, Writer text_of,
                 std::size_t line_count) {
  for (const LineCase* c = begin; c != end; ++c) {
    SCOPED_TRACE(std::string(c->what) + ", line " + std::to_string(c->line));
    CallerSetup setup = CallerSetup::small();
    c->arrange(setup);
    const std::string text = text_of(caller_of(setup));
    EXPECT_TRUE(text.ends_with("\r\n"));
    const std::vector<std::string> lines = lines_of(text);
    EXPECT_EQ(lines.size(), line_count);
    if (lines.size() < c->line) continue;
    EXPECT_EQ(lines[c->line - 1], c->expected);
  }
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_CALLER_FIXTURE_H_
