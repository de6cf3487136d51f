/*
 * Pins the 52 lines that door_sys_text builds from a caller. One test compares the complete text
 * for a small caller; the other runs a table in which each case alters a CallerSetup and names one
 * line, counted from 1, with its expected text. Several inputs feed more than one line, such as
 * the port, the minutes left and the date of the last call, so some changes are checked on two or
 * more lines. The largest input is a system path of nearly 4000 characters, used to see that long
 * lines arrive whole and that the lines after them stay in place.
 */
#include "dropfiles/door_sys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex {
namespace {

namespace lu = last_user;
using testing::CallerSetup;
using testing::LineCase;
using testing::put_text;
namespace arrange = testing::arrange;

// A system path that fills most of MAX.PRM's 4096-byte string area: the
// file, with it twice, is eight times the size of a usual one.
const std::string kLongPath = "C:\\" + std::string(3990, 'P') + "\\";
void long_path(CallerSetup& s) { s.fields.system_path = kLongPath; }

TEST(DoorSysText, SmallCallerWholeFile) {
  const std::string expected =
      "COM2:\r\n"                // 1 MAX.PRM's port 1, counted from 1
      "2400\r\n"                 // 2 speed
      "8\r\n"                    // 3
      "1\r\n"                    // 4 node: task 0
      "2400\r\n"                 // 5 locked rate
      "Y\r\nY\r\nY\r\nY\r\n"     // 6-9
      "Ann Lee\r\n"              // 10 real name
      "Oslo\r\n"                 // 11 location
      "555-0100\r\n"             // 12 home phone
      "555-0100\r\n"             // 13 data phone
      "PASS\r\n"                 // 14 password
      "30\r\n"                   // 15 NORMAL
      "12\r\n"                   // 16 calls
      "12/31/99\r\n"             // 17 last call
      "1800\r\n"                 // 18 seconds left
      "30\r\n"                   // 19 minutes left
      "NG\r\n"                   // 20 plain text
      "25\r\n"                   // 21 screen length
      "N\r\n"                    // 22 REGULAR is no expert
      "1,2,3,4,5,6,7\r\n"        // 23
      "1\r\n"                    // 24
      "01/01/99\r\n"             // 25 no expiry
      "7\r\n"                    // 26 user number
      "X\r\n"                    // 27
      "0\r\n"                    // 28 files up
      "0\r\n"                    // 29 files down
      "10\r\n"                   // 30 K today
      "9999\r\n"                 // 31
      "01/01/00\r\n"             // 32 birth date unknown
      "C:\\MAX\r\n"              // 33 system path
      "C:\\MAX\r\n"              // 34
      "Erik Johan Sandberg\r\n"  // 35 sysop
      "Ann Lee\r\n"              // 36 no alias: the real name
      "00:00\r\n"                // 37
      "Y\r\n"                    // 38 remote
      "N\r\n"                    // 39
      "Y\r\n"                    // 40
      "7\r\n"                    // 41
      "0\r\n"                    // 42
      "12/31/99\r\n"             // 43 last call
      "14:03\r\n"                // 44 now
      "23:58\r\n"                // 45 time of the last call
      "9999\r\n"                 // 46
      "0\r\n"                    // 47
      "100\r\n"                  // 48 K up
      "200\r\n"                  // 49 K down
      "\r\n"                     // 50
      "0\r\n"                    // 51
      "0\r\n";                   // 52 messages posted
  EXPECT_EQ(door_sys_text(testing::caller_of(CallerSetup::small())), expected);
}

TEST(DoorSysText, LineByLine) {
  static const LineCase cases[] = {
      {"remote call", arrange::as_is, 1, "COM2:"},
      {"remote call", arrange::as_is, 38, "Y"},
      {"local call", arrange::local_call, 1, "COM0:"},
      {"local call", arrange::local_call, 2, "0"},
      {"local call", arrange::local_call, 5, "0"},
      {"local call", arrange::local_call, 38, "N"},
      {"local call with -s12", arrange::local_call_port_12, 1, "COM0:"},
      {"-s12", arrange::port_12_by_option, 1, "COM12:"},
      {"MAX.PRM port 11", arrange::port_11_in_config, 1, "COM12:"},
      {"-s3", [](CallerSetup& s) { s.options.port_override = 3; }, 1, "COM3:"},
      {"one-word name", arrange::one_word_name, 10, "Cher"},
      {"one-word name, no alias", arrange::one_word_name, 36, "Cher"},
      {"alias", arrange::with_alias, 36, "Nightjar"},
      {"alias leaves the real name", arrange::with_alias, 10, "Ann Lee"},
      // An alias field of 38 letters and no zero: the text files take 37,
      // as EXITINFO.BBS's field holds them.
      {"38-character alias", arrange::alias_of_38, 36,
       "abcdefghijklmnopqrstuvwxyzabcdefghijk"},
      {"control bytes in the name", arrange::control_bytes, 10, "Ann Lee "},
      {"control bytes in the location", arrange::control_bytes, 11,
       "Oslo  100"},
      {"control bytes in the alias", arrange::control_bytes, 36, "Night jar"},
      {"password as text", arrange::as_is, 14, "PASS"},
      {"password digest", arrange::password_digest, 14, ""},
      {"screen length 0", arrange::screen_length_0, 21, "24"},
      {"video 0", arrange::video<0>, 20, "NG"},
      {"video 1", arrange::video<1>, 20, "GR"},
      {"video 2", arrange::video<2>, 20, "GR"},
      {"video 3", arrange::video<3>, 20, "NG"},
      {"video 7", arrange::video<7>, 20, "NG"},
      {"negative downloads today", arrange::downloads_today_negative, 30, "0"},
      {"negative minutes left", arrange::minutes_left_negative, 18, "0"},
      {"negative minutes left", arrange::minutes_left_negative, 19, "0"},
      {"task 0", arrange::task<0>, 4, "1"},
      {"task 3", arrange::task<3>, 4, "3"},
      {"task 10", arrange::task<10>, 4, "10"},
      {"task -1", arrange::task<-1>, 4, "65535"},
      {"expert", arrange::expert, 22, "Y"},
      {"novice", arrange::novice, 22, "N"},
      {"sysop", arrange::privilege_class<privilege::kSysop>, 15, "100"},
      {"twit", arrange::privilege_class<privilege::kTwit>, 15, "0"},
      {"no class", arrange::privilege_class<9>, 15, "0"},
      {"expiry date applies",
       [](CallerSetup& s) {
         put_u16le(s.record.bytes, lu::kExpiryDateAt,
                   testing::dos_date(2001, 6, 30));
         // The date counts only with bit 0x01 set, so this case needs both writes.
         put_u8(s.record.bytes, lu::kExpiryFlagsAt, 0x01);
       },
       25, "06/30/01"},
      {"expiry date without its flag",
       [](CallerSetup& s) {
         put_u16le(s.record.bytes, lu::kExpiryDateAt,
                   testing::dos_date(2001, 6, 30));
         put_u8(s.record.bytes, lu::kExpiryFlagsAt, 0x02);
       },
       25, "01/01/99"},
      {"user number 65535",
       [](CallerSetup& s) {
         // The largest 16-bit number must not turn into -1.
         put_u16le(s.record.bytes, lu::kUserNumberAt, 65535);
       },
       26, "65535"},
      // A phone that fills its 15 bytes stops before the user number.
      {"full home phone",
       [](CallerSetup& s) {
         // Fifteen digits leave no room for a closing zero, so the field's width has to end the
         // text.
         put_text(s.record, lu::kHomePhoneAt, lu::kHomePhoneWidth,
                  "123456789012345");
         // Both bytes are 0x41, the letter A in ASCII, so reading past the phone would show as AA
         // after the digits.
         put_u16le(s.record.bytes, lu::kUserNumberAt, 0x4141);
       },
       12, "123456789012345"},
      {"full home phone is the data phone",
       [](CallerSetup& s) {
         put_text(s.record, lu::kHomePhoneAt, lu::kHomePhoneWidth,
                  "123456789012345");
         put_u16le(s.record.bytes, lu::kUserNumberAt, 0x4141);
       },
       13, "123456789012345"},
      {"no last call",
       [](CallerSetup& s) {
         // A zero date word still prints in the date form: day 0, month 0, year 1980.
         put_u16le(s.record.bytes, lu::kLastCallDateAt, 0);
       },
       17, "00/00/80"},
      {"no last call: new-files date",
       [](CallerSetup& s) {
         put_u16le(s.record.bytes, lu::kLastCallDateAt, 0);
       },
       43, "00/00/80"},
      {"47 minutes left",
       [](CallerSetup& s) {
         // Below the limit the seconds are exact: 47 times 60 is 2820.
         put_s16le(s.record.bytes, lu::kMinutesLeftAt, 47);
       },
       18, "2820"},
      {"morning clock",
       [](CallerSetup& s) { s.now = LocalTime{31, 12, 9, 5, 0, 2001}; }, 44,
       "09:05"},
      {"largest counters",
       [](CallerSetup& s) {
         // The largest unsigned 32-bit value; a signed conversion would print -1.
         put_u32le(s.record.bytes, lu::kKilobytesUploadedAt, 4294967295u);
       },
       48, "4294967295"},
      {"largest downloads today",
       [](CallerSetup& s) {
         // This counter is signed, as the case with negative downloads shows, so its largest value
         // is 2147483647, which is printed unchanged.
         put_s32le(s.record.bytes, lu::kKilobytesTodayAt, 2147483647);
       },
       30, "2147483647"},
      // 16-bit doors count seconds in 16 bits: at most 546 minutes.
      {"546 minutes", arrange::minutes_left<546>, 18, "32760"},
      {"546 minutes", arrange::minutes_left<546>, 19, "546"},
      {"547 minutes", arrange::minutes_left<547>, 18, "32760"},
      {"1440 minutes", arrange::minutes_left<1440>, 19, "546"},
      {"32767 minutes", arrange::minutes_left<32767>, 18, "32760"},
      {"36-character name kept whole", arrange::long_name<36>, 10,
       "Bartholomew mnopqrstuvwxyzabcdefghij"},
      {"long system path", long_path, 33, kLongPath.c_str()},
      {"long system path", long_path, 34, kLongPath.c_str()},
      {"long system path", long_path, 35, "Erik Johan Sandberg"},
      {"long system path", long_path, 52, "0"},
  };
  // 52 has to match the line count of the whole-file test.
  testing::check_lines(std::begin(cases), std::end(cases), door_sys_text, 52);
}

}  // namespace
}  // namespace varnex
