/*
 * Pins the exact text of status lines, the start-up banner and its terminal colours. Status output
 * goes through a string stream with a fixed clock, so the stamp in front of each line can be
 * compared literally. The banner goes to a recording console that keeps each write's attribute
 * beside its text; the colour test then ties those same attributes, 14 and 11, to escape
 * sequences.
 */
#include "steps/reporter.h"

#include <gtest/gtest.h>

#include "base/version.h"
#include "support/fakes.h"

namespace varnex {
namespace {

using testing::RecordingConsole;
using testing::StringStream;

TEST(ReportStamp, DayMonthAndTime) {
  static const struct {
    // Day comes before month: {5, 3, ...} must give "05 Mar". The rows cover all twelve month
    // names.
    LocalTime time;
    const char* stamp;
  } cases[] = {
      {{5, 3, 14, 3, 9}, "05 Mar 14:03:09"},
      {{1, 1, 0, 0, 0}, "01 Jan 00:00:00"},
      {{31, 12, 23, 59, 59}, "31 Dec 23:59:59"},
      {{15, 6, 9, 30, 60}, "15 Jun 09:30:60"},  // a leap second
      {{10, 2, 1, 2, 3}, "10 Feb 01:02:03"},
      {{10, 4, 1, 2, 3}, "10 Apr 01:02:03"},
      {{10, 5, 1, 2, 3}, "10 May 01:02:03"},
      {{10, 7, 1, 2, 3}, "10 Jul 01:02:03"},
      {{10, 8, 1, 2, 3}, "10 Aug 01:02:03"},
      {{10, 9, 1, 2, 3}, "10 Sep 01:02:03"},
      {{10, 10, 1, 2, 3}, "10 Oct 01:02:03"},
      {{10, 11, 1, 2, 3}, "10 Nov 01:02:03"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stamp);
    EXPECT_EQ(report_stamp(c.time), c.stamp);
    EXPECT_EQ(report_stamp(c.time).size(), 15u);
  }
}

TEST(Reporter, WritesLongLinesWholeWithAStampEach) {
  StringStream out;
  testing::FixedClock clock(LocalTime{5, 3, 14, 3, 9});
  Reporter reporter(out, clock, false);
  const std::string path(600, 'x');
  reporter.status({"Successfully create ", path, "\n"});
  reporter.status({"Time Online    : ", decimal(-3), "\n"});
  // The line feeds come from the caller's own parts; status() puts only "+ ", the stamp and a
  // blank in front.
  EXPECT_EQ(out.text(), "+ 05 Mar 14:03:09 Successfully create " + path +
                            "\n+ 05 Mar 14:03:09 Time Online    : -3\n");
}

TEST(Reporter, QuietWritesNothing) {
  StringStream out;
  testing::FixedClock clock(LocalTime{5, 3, 14, 3, 9});
  Reporter reporter(out, clock, true);
  reporter.status({"Storing File Data for ", "Anna", "\n"});
  EXPECT_EQ(out.text(), "");
}

TEST(PrintBanner, YellowTitleThenCyanNoticeWithLineFeedBeforeReturn) {
  RecordingConsole console;
  print_banner(console);
  ASSERT_EQ(console.writes.size(), 2u);
  EXPECT_EQ(console.writes[0].attribute, 14);
  EXPECT_EQ(console.writes[0].text,
            "\n\rVarnex v" VARNEX_BANNER_VERSION
            " Maximus-CBCS LastUser to ExitInfo Conversion Utility.\n\r");
  EXPECT_EQ(console.writes[1].attribute, 11);
  const std::string& notice = console.writes[1].text;
  // On a shorter text size() - 4 would wrap round and substr would throw.
  ASSERT_GE(notice.size(), 4u);
  EXPECT_EQ(notice.substr(notice.size() - 4), "\n\r\n\r");
  // One line: no other line end before the closing pair.
  EXPECT_EQ(notice.find_first_of("\r\n"), notice.size() - 4);
}

TEST(AnsiColour, BannerAttributesAreBrightYellowAndBrightCyan) {
  // Red and blue swap bits between the two numberings: 14 is 8 (bright) + 4 (red) + 2 (green),
  // which ANSI counts as 90 + 1 + 2 = 93.
  EXPECT_EQ(ansi_colour(14), "\x1b[93m");
  EXPECT_EQ(ansi_colour(11), "\x1b[96m");
  EXPECT_EQ(ansi_colour(7), "\x1b[37m");
  EXPECT_EQ(ansi_colour(0x1E), "\x1b[93m");  // the background is not shown
}

}  // namespace
}  // namespace varnex
