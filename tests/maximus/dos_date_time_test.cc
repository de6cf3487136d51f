/*
 * Checks the text made from packed 16-bit DOS dates and times, using words built by two helpers
 * that pack fields without checking their ranges.
 */
#include "maximus/dos_date_time.h"

#include <gtest/gtest.h>

namespace varnex {
namespace {

// Year from 1980 in the top 7 bits, then 4 bits of month and 5 of day: 15 March 1993 is 13, 3, 15,
// or 0x1A6F.
std::uint16_t date_word(unsigned year, unsigned month, unsigned day) {
  return static_cast<std::uint16_t>(((year - 1980) << 9) | (month << 5) | day);
}

// The low 5 bits count two-second steps, so 29 means 58 seconds; the text leaves them out.
std::uint16_t time_word(unsigned hours, unsigned minutes, unsigned halves) {
  return static_cast<std::uint16_t>((hours << 11) | (minutes << 5) | halves);
}

TEST(DosDateTime, Texts) {
  static const struct {
    std::uint16_t date;
    std::uint16_t time;
    const char* date_text;
    const char* time_text;
  } cases[] = {
      {date_word(1993, 3, 15), time_word(14, 5, 29), "03-15-93", "14:05"},
      {0, 0, "00-00-80", "00:00"},
      {date_word(2000, 1, 1), time_word(0, 0, 0), "01-01-00", "00:00"},
      {date_word(2001, 12, 31), time_word(23, 59, 29), "12-31-01", "23:59"},
      {date_word(2024, 2, 29), time_word(9, 7, 0), "02-29-24", "09:07"},
      {date_word(2107, 1, 1), 0, "01-01-07", "00:00"},  // the last DOS year
      // Out-of-range fields pass through as the two digits they hold.
      {date_word(1999, 13, 0), time_word(24, 60, 0), "13-00-99", "24:60"},
      {date_word(1999, 15, 31), time_word(31, 63, 31), "15-31-99", "31:63"},
      {0xFFFF, 0xFFFF, "15-31-07", "31:63"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date_text);
    EXPECT_EQ(dos_date_text(c.date), c.date_text);
    EXPECT_EQ(dos_time_text(c.time), c.time_text);
  }
}

}  // namespace
}  // namespace varnex
