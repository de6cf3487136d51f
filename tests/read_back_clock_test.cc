// -o compares each value it reads back from a drop file a door rewrites
// (DOOR.SYS, CHAIN.TXT, SFDOORS.DAT, USERS.SYS) with the one -i writes for
// the record, now. Some lines of those files carry the clock (the time of
// day, the date, the log-on time, the caller's age): if -o read one of
// them, a door that changed nothing would seem to have changed it whenever
// the clock moved between -i and -o. Whole runs in one process, with the
// clock set for each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_system.h"
#include "support/run_harness.h"

namespace varnex {
namespace {

using testing::Bytes;
using testing::kEveryDropFile;
using testing::kLastUser;
using testing::RunHarness;

// The sample system of one generation, the door files -i writes at `now`.
RunHarness after_to_exit_info(const Bytes& record, const LocalTime& now) {
  RunHarness h;
  testing::add_system(h, record);
  h.clock = testing::FixedClock(now);
  EXPECT_EQ(h.run({"-dC:\\DOOR", kEveryDropFile, "-i"}), 0) << h.err.text();
  return h;
}

TEST(ReadBackClock, ADoorThatChangedNothingChangesNothingWhateverTheClock) {
  static const struct {
    const char* what;
    LocalTime at_i;  // day, month, hour, minute, second, year
    LocalTime at_o;
  } cases[] = {
      {"an hour later", {5, 3, 14, 3, 9, 2026}, {5, 3, 15, 3, 9, 2026}},
      {"across midnight", {5, 3, 23, 59, 59, 2026}, {6, 3, 0, 0, 1, 2026}},
      {"across the new year",
       {31, 12, 23, 59, 30, 2026},
       {1, 1, 0, 0, 30, 2027}},
      // The Maximus 3 sample caller was born on 15 June 1970: a year older.
      {"on the caller's birthday",
       {14, 6, 23, 0, 0, 2026},
       {15, 6, 1, 0, 0, 2026}},
      {"onto a leap day", {28, 2, 12, 0, 0, 2028}, {29, 2, 12, 0, 0, 2028}},
      {"the clock set back", {5, 3, 14, 3, 9, 2026}, {1, 1, 0, 0, 0, 1980}},
  };
  for (const auto& generation : testing::sample_generations()) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation.name) + ", " + c.what);
      const RunHarness to_exit_info =
          after_to_exit_info(generation.record, c.at_i);
      // The clock does reach the door files: what -i writes at the time
      // of -o differs.
      const RunHarness later = after_to_exit_info(generation.record, c.at_o);
      EXPECT_TRUE(to_exit_info.files.files != later.files.files);

      RunHarness to_last_user;
      to_last_user.files = to_exit_info.files;
      to_last_user.clock = testing::FixedClock(c.at_o);
      EXPECT_EQ(to_last_user.run({"-dC:\\DOOR", kEveryDropFile, "-o"}), 0);
      EXPECT_EQ(to_last_user.err.text(), "");
      EXPECT_EQ(to_last_user.files.files.at(kLastUser), generation.record);
    }
  }
}

}  // namespace
}  // namespace varnex
