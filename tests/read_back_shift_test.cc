// A door file whose lines moved by one (a line inserted or dropped, as a
// kit does that splits a long name or leaves a line out) would put each
// value after the move in another field's place. -o reads such a file back
// only where every moved line still fits its place: whole runs in one
// process, a shift at every position of each file -o reads back.
#include <gtest/gtest.h>

#include <string>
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

// Whether the line `text`, of form `from` (a letter of kDoorFileForms),
// fits a place of form `to` that -i wrote `there` in.
bool fits(char from, const std::string& text, char to,
          const std::string& there) {
  if (to == 'T') return true;
  if (to == 'S') return testing::fits_form(to, text, there);
  return from == to;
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
      const std::string forms = format.forms;
      ASSERT_EQ(lines.size(), forms.size()) << format.name;
      for (const bool inserted : {true, false}) {
        // A line inserted before `at` (1-based; one past the end adds a
        // line after the last), or line `at` dropped.
        const std::size_t last = inserted ? lines.size() + 1 : lines.size();
        for (std::size_t at = 1; at <= last; ++at) {
          SCOPED_TRACE(
              std::string(generation.name) + ", " + format.name +
              (inserted ? ": an empty line before line " : ": line dropped: ") +
              std::to_string(at));
          // The door's lines, each with the form of the line it was.
          std::vector<std::string> door = lines;
          std::string door_forms = forms;
          if (inserted) {
            door.insert(door.begin() + static_cast<long>(at - 1), "");
            door_forms.insert(at - 1, 1, 'T');
          } else {
            door.erase(door.begin() + static_cast<long>(at - 1));
            door_forms.erase(at - 1, 1);
          }
          bool fit = door.size() >= format.shortest;
          for (std::size_t i = 0; i < door.size() && i < lines.size(); ++i) {
            fit = fit && fits(door_forms[i], door[i], forms[i], lines[i]);
          }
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
