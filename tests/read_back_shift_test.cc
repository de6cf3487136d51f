// A door file whose lines moved by one (a line inserted or dropped, as a
// kit does that splits a long name or leaves a line out) would put each
// value after the move in another field's place. -o reads such a file back
// only where every moved line still fits its place, or where the file is
// the one rewrite that moves lines which a kit is known to make of it
// (SFDOORS.DAT without the time of day): whole runs in one process, a
// shift at every position of each file -o reads back.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "sample_system.h"
#include "support/door_file_forms.h"
#include "support/run_harness.h"

namespace varnex {
namespace {

using testing::Bytes;
using testing::DoorFileForms;
using testing::RunHarness;

std::vector<std::string> lines_of(const Bytes& bytes) {
  std::vector<std::string> lines;
  const std::string text(bytes.begin(), bytes.end());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::vector<std::string_view> views_of(const std::vector<std::string>& lines) {
  return std::vector<std::string_view>(lines.begin(), lines.end());
}

TEST(ReadBackShift, ALineInsertedOrDroppedAnywhereIsReadOnlyWhereItFits) {
  for (const auto& generation : testing::sample_generations()) {
    for (const DoorFileForms& format : testing::kDoorFileForms) {
      RunHarness written;
      testing::add_system(written, generation.record);
      const std::string named = std::string("-f") + format.name;
      ASSERT_EQ(written.run({"-q", "-i", named}), 0);
      const std::vector<std::string> lines =
          lines_of(written.files.files.at(format.name));
      ASSERT_EQ(lines.size(), std::string_view(format.forms).size())
          << format.name;
      for (const bool inserted : {true, false}) {
        // A line inserted before `at` (1-based; one past the end adds a
        // line after the last), or line `at` dropped.
        const std::size_t last = inserted ? lines.size() + 1 : lines.size();
        for (std::size_t at = 1; at <= last; ++at) {
          SCOPED_TRACE(
              std::string(generation.name) + ", " + format.name +
              (inserted ? ": an empty line before line " : ": line dropped: ") +
              std::to_string(at));
          std::vector<std::string> door = lines;
          if (inserted) {
            door.insert(door.begin() + static_cast<long>(at - 1), "");
          } else {
            door.erase(door.begin() + static_cast<long>(at - 1));
          }
          const bool fit =
              testing::fits_forms(format, views_of(door), views_of(lines));
          std::string text;
          for (const std::string& line : door) text += line + "\r\n";

          RunHarness h;
          h.files = written.files;
          h.files.files[format.name] = Bytes(text.begin(), text.end());
          const int status = h.run({"-q", "-o", named});
          if (fit) {
            EXPECT_EQ(status, 0);
            EXPECT_EQ(h.err.text(), "");
            // Nothing moved onto a line that is read.
            EXPECT_EQ(h.files.files.at(testing::kLastUser), generation.record);
            continue;
          }
          EXPECT_EQ(status, 1);
          const std::string warning =
              std::string("Warning: ") + format.name + " was not read back\n  ";
          if (door.size() < format.shortest) {
            EXPECT_EQ(h.err.text(), warning + "not a complete door file\n");
          } else {
            EXPECT_TRUE(h.err.text() == warning + "lines out of place\n" ||
                        h.err.text() == warning + "not a complete door file\n")
                << h.err.text();
          }
          EXPECT_EQ(h.files.files.at(testing::kLastUser), generation.record);
          EXPECT_EQ(h.files.files[format.name],
                    Bytes(text.begin(), text.end()));
        }
      }
    }
  }
}

}  // namespace
}  // namespace varnex
