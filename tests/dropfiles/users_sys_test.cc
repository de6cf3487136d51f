#include "dropfiles/users_sys.h"

#include <gtest/gtest.h>

#include <string>

#include "support/binary_fields.h"
#include "support/caller_fixture.h"

namespace varnex {
namespace {

using testing::CallerSetup;
using testing::dos_date;
using testing::le16;
using testing::le32;
namespace arrange = testing::arrange;

// A text field: the text, then zero bytes to `width`.
std::string text(const std::string& value, std::size_t width) {
  return value + std::string(width - value.size(), '\0');
}

// The small caller's USERS.SYS, field by field; every byte not named is
// zero. 31 Dec 1999 is PCBoard day 36524.
const testing::FieldBytes kSmallCaller[] = {
    {0, le16(1530)},              // version
    {2, le32(7)},                 // record number: the user number
    {6, le16(218)},               // size of the record
    {40, text("Ann Lee", 26)},    // real name
    {66, text("Oslo", 25)},       // location
    {91, text("PASS", 13)},       // password
    {104, text("555-0100", 14)},  // data phone: Maximus 2 has one phone
    {118, text("555-0100", 14)},  // home phone
    {132, le16(36524)},           // last call
    {134, text("23:58", 6)},      // last call time
    {140, std::string(1, '\0')},  // REGULAR is no expert
    {141, "X"},                   // default protocol
    {143, le16(36524)},           // last directory scan
    {145, le16(30)},              // NORMAL
    {147, le16(12)},              // calls
    {149, "\x19"},                // screen length 25
    {154, le32(10 * 1024)},       // bytes downloaded today
    {220, le16(5)},               // minutes on line
    {222, le16(0)},               // no expiry
    {224, le16(30)},              // level after expiry
    {228, le32(200 * 1024)},      // bytes downloaded
    {232, le32(100 * 1024)},      // bytes uploaded
    {237, le32(7)},               // record number again
};

TEST(UsersSysFile, SmallCallerByteByByte) {
  testing::expect_same_bytes(
      users_sys_file(testing::caller_of(CallerSetup::small())),
      testing::image_of(258, kSmallCaller));
}

TEST(PcboardDayNumber, DatesAroundLeapDaysAndTheEdges) {
  static const struct {
    std::uint16_t date;
    std::uint16_t day_number;
  } cases[] = {
      {dos_date(1980, 1, 1), 29220},
      {dos_date(1993, 3, 15), 34042},
      {dos_date(1999, 12, 31), 36524},
      {dos_date(2000, 2, 28), 36583},
      {dos_date(2000, 2, 29), 36584},  // before 1 March of a leap year
      {dos_date(2000, 3, 1), 36585},   // after it
      {dos_date(2001, 2, 28), 36949},
      {dos_date(2001, 3, 1), 36950},
      {dos_date(2079, 6, 5), 65535},  // the last that fits 16 bits
      {dos_date(2079, 6, 6), 0},
      {dos_date(2107, 12, 31), 0},
      {0, 0},                                                      // no date
      {dos_date(2000, 1, 0), 0},                                   // day 0
      {dos_date(2000, 0, 5), 0},                                   // month 0
      {static_cast<std::uint16_t>((20 << 9) | (13 << 5) | 5), 0},  // month 13
      {static_cast<std::uint16_t>((20 << 9) | (15 << 5) | 5), 0},  // month 15
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // The date's fields as the word holds them: bits 0-4 the day, 5-8 the
    // month, 9-15 the years since 1980.
    const CalendarDate date = {1980 + (c.date >> 9), (c.date >> 5) & 0x0F,
                               c.date & 0x1F};
    EXPECT_EQ(pcboard_day_number(date), c.day_number);
  }
}

void counts_past_their_fields(CallerSetup& s) {
  namespace lu = last_user;
  arrange::maximus3(s);
  set_m3_files_uploaded(s.record, 70000);
  set_m3_files_downloaded(s.record, 65535);
  set_m3_level(s.record, 40000);
  put_u32le(s.record.bytes, lu::kKilobytesUploadedAt, 2097152);  // 2 GiB
  put_u32le(s.record.bytes, lu::kKilobytesDownloadedAt, 2097151);
  put_s32le(s.record.bytes, lu::kKilobytesTodayAt, 4000000);
}
void expiry_1_march_2000(CallerSetup& s) {
  put_u8(s.record.bytes, last_user::kExpiryFlagsAt, 0x01);
  put_u16le(s.record.bytes, last_user::kExpiryDateAt, dos_date(2000, 3, 1));
}
void last_call_on_leap_day(CallerSetup& s) {
  put_u16le(s.record.bytes, last_user::kLastCallDateAt, dos_date(2000, 2, 29));
}
void last_call_date_0(CallerSetup& s) {
  put_u16le(s.record.bytes, last_user::kLastCallDateAt, 0);
}

TEST(UsersSysFile, FieldByField) {
  static const testing::FieldCase cases[] = {
      {"36-character name: 25 and a zero", arrange::long_name<36>, 40,
       text("Bartholomew mnopqrstuvwxy", 26)},
      {"15-character password: 12 and a zero", arrange::password_15, 91,
       text("ABCDEFGHIJKL", 13)},
      {"password digest", arrange::password_digest, 91, text("", 13)},
      {"Maximus 3 data phone", arrange::maximus3, 104, text("555-0199", 14)},
      {"Maximus 3 files", arrange::maximus3, 150, le16(4)},
      {"Maximus 3 files", arrange::maximus3, 152, le16(9)},
      {"Maximus 3 messages", arrange::maximus3, 254, le32(3)},
      {"last call 29 Feb 2000", last_call_on_leap_day, 132, le16(36584)},
      {"last call 29 Feb 2000", last_call_on_leap_day, 143, le16(36584)},
      {"no last call", last_call_date_0, 132, le16(0)},
      {"expiry 1 Mar 2000", expiry_1_march_2000, 222, le16(36585)},
      {"expert", arrange::expert, 140, "\x01"},
      {"screen length 0", arrange::screen_length_0, 149, "\x18"},
      // Counts past their fields are capped, not wrapped.
      {"70,000 files up", counts_past_their_fields, 150, le16(65535)},
      {"65,535 files down", counts_past_their_fields, 152, le16(65535)},
      {"level 40,000: signed", counts_past_their_fields, 145, le16(32767)},
      {"level 40,000: signed", counts_past_their_fields, 224, le16(32767)},
      {"2 GiB uploaded: signed", counts_past_their_fields, 232,
       le32(2147483647)},
      {"2 GiB less 1 K downloaded", counts_past_their_fields, 228,
       le32(2147482624)},
      {"4,000,000 K today", counts_past_their_fields, 154, le32(2147483647)},
      {"negative K today", arrange::downloads_today_negative, 154, le32(0)},
      {"minutes on line",
       [](CallerSetup& s) {
         put_s16le(s.record.bytes, last_user::kMinutesOnLineAt, -4);
       },
       220, le16(0)},
  };
  testing::check_fields(cases, users_sys_file, 258);
}

}  // namespace
}  // namespace varnex
