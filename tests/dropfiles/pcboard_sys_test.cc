/*
 * Checks the binary PCBOARD.SYS record, 144 bytes of fixed-offset fields, built from a caller that
 * the shared fixture arranges. The small caller's record is compared in full; the table test then
 * changes one thing about that caller and compares only the bytes of one field. Texts are padded
 * with spaces to their field width and numbers are little-endian, so expected values must be
 * spelled out to the full width.
 */
#include "dropfiles/pcboard_sys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/binary_fields.h"
#include "support/caller_fixture.h"

namespace varnex {
namespace {

using testing::CallerSetup;
using testing::le16;
namespace arrange = testing::arrange;

// The small caller's PCBOARD.SYS, field by field; every byte not named is
// zero.
const testing::FieldBytes kSmallCaller[] = {
    {0, "-1"},                          // display on
    {2, " 0"},                          // printer
    {4, " 0"},                          // page bell
    {6, " 0"},                          // caller alarm
    {8, " "},                           // sysop flag
    {9, "-1"},                          // remote: error-correcting
    {11, "N"},                          // plain text
    {12, "U"},                          // node chat status
    {13, "2400 "},                      // locked rate
    {18, "2400 "},                      // connection
    {23, le16(7)},                      // user number
    {25, "Ann            "},            // first name, 15
    {40, "PASS        "},               // password, 12
    {52, le16(838)},                    // 14:03 less 5 minutes, 13:58
    {54, le16(0x10000 - 5)},            // minus 5 minutes on line
    {56, "13:58"},                      // log-on time
    {61, le16(30)},                     // minutes allowed
    {63, le16(32767)},                  // no daily limit
    {80, "    "},                       // language
    {84, "Ann Lee                  "},  // real name, 25
    {109, le16(30)},                    // minutes left
    {111, "\x01"},                      // node 1
    {112, "00:00"},                     // next event
    {117, " 0"},                        // event active
    {119, " 0"},                        // reserved
    {125, "2"},                         // COM2
    {126, " "},                         // reserved
    {133, "Y"},                         // the yes key
    {134, "N"},                         // the no key
};

// The gaps between the named fields count too: bytes 65 to 79, for example, must be zero. The
// log-on minute is 14 * 60 + 3 - 5 = 838, and minus 5 minutes is stored as 65531.
TEST(PcboardSysFile, SmallCallerByteByByte) {
  testing::expect_same_bytes(
      pcboard_sys_file(testing::caller_of(CallerSetup::small())),
      testing::image_of(144, kSmallCaller));
}

// 900 minutes is more than the 843 that have passed by 14:03, so the log-on would fall at -57. It
// is held at 0 and "00:00", while the field at 54 still carries the full -900.
void minutes_on_line_900(CallerSetup& s) {
  put_s16le(s.record.bytes, last_user::kMinutesOnLineAt, 900);
}

TEST(PcboardSysFile, FieldByField) {
  // Each row gives a label, the change, the field's offset and its expected bytes. A zero byte is
  // written as std::string(1, '\0') because a plain literal would end at it and expect nothing.
  // The port at 125 has one character: configured port 8 counts from 0 and becomes "9", but 12
  // does not fit and becomes "0".
  static const testing::FieldCase cases[] = {
      {"local call", arrange::local_call, 9, " 0"},
      {"local call", arrange::local_call, 13, "0    "},
      {"local call", arrange::local_call, 18, "Local"},
      {"local call", arrange::local_call, 125, "0"},
      {"-s12: no one digit", arrange::port_12_by_option, 125, "0"},
      {"MAX.PRM port 8", [](CallerSetup& s) { s.fields.port = 8; }, 125, "9"},
      {"ANSI", arrange::video<1>, 11, "Y"},
      {"ANSI", arrange::video<1>, 127, std::string(1, '\0')},
      {"ANSI", arrange::video<1>, 128, "\x01"},
      {"3 on Maximus 2 is plain", arrange::video<3>, 128, std::string(1, '\0')},
      {"RIP on Maximus 3", arrange::maximus3_video<3>, 11, "Y"},
      {"RIP on Maximus 3", arrange::maximus3_video<3>, 127, "\x02"},
      {"RIP on Maximus 3", arrange::maximus3_video<3>, 128, "\x01"},
      {"one-word name", arrange::one_word_name, 25, "Cher           "},
      {"one-word name", arrange::one_word_name, 84,
       "Cher                     "},
      {"36-character name cut at 25", arrange::long_name<36>, 84,
       "Bartholomew mnopqrstuvwxy"},
      {"15-character password cut at 12", arrange::password_15, 40,
       "ABCDEFGHIJKL"},
      {"password digest", arrange::password_digest, 40, "            "},
      {"546 minutes", arrange::minutes_left<546>, 109, le16(546)},
      {"600 minutes", arrange::minutes_left<600>, 109, le16(546)},
      {"600 minutes", arrange::minutes_left<600>, 61, le16(546)},
      {"negative minutes", arrange::minutes_left_negative, 109, le16(0)},
      {"on line since before midnight", minutes_on_line_900, 52, le16(0)},
      {"on line since before midnight", minutes_on_line_900, 56, "00:00"},
      {"on line since before midnight", minutes_on_line_900, 54,
       le16(0x10000 - 900)},
      {"task 10", arrange::task<10>, 111, "\x0a"},
      {"task 254", arrange::task<254>, 111, "\xfe"},
      {"task -1: the highest node", arrange::task<-1>, 111, "\xfe"},
      {"user number 258",
       [](CallerSetup& s) {
         // 258 is 0x0102, so its two bytes differ and neither is zero; swapped bytes or a lost
         // high byte would show.
         put_u16le(s.record.bytes, last_user::kUserNumberAt, 258);
       },
       23, le16(258)},
  };
  testing::check_fields(cases, pcboard_sys_file, 144);
}

}  // namespace
}  // namespace varnex
