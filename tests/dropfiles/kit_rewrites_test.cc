// What door kits are known to do to the text files -o reads back, and what
// no kit does that would look like it: each file as -i writes it for the
// small caller (the sample MAX.PRM's sysop, Erik Johan Sandberg), its
// level line set to the door's 20, then changed line by line as the row
// says, and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "dropfiles/chain_txt.h"
#include "dropfiles/door_sys.h"
#include "dropfiles/sfdoors_dat.h"
#include "support/caller_fixture.h"

namespace varnex {
namespace {

namespace lu = last_user;
using testing::CallerSetup;
using Lines = std::vector<std::string>;

std::string upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  return text;
}

// Line `line` (1-based) written as `first` and `second`, every later line
// one down.
void split(Lines& lines, std::size_t line, const char* first,
           const char* second) {
  lines[line - 1] = first;
  lines.insert(lines.begin() + static_cast<long>(line), second);
}

void drop(Lines& lines, std::size_t line) {
  lines.erase(lines.begin() + static_cast<long>(line - 1));
}

std::string text_of(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

struct KitCase {
  const char* what;
  void (*door)(Lines& lines);        // what the door's kit made of -i's lines
  Failure failure = Failure::kNone;  // kNone: read, with the door's level
};

using Writer = std::string (*)(const Caller&);
using Reader = Status (*)(std::string_view, const Caller&, std::string_view,
                          DoorFileChanges*);

void check_kit_cases(const std::vector<KitCase>& cases, Writer write,
                     Reader read, std::size_t level_line) {
  const Caller caller = testing::caller_of(CallerSetup::small());
  for (const KitCase& c : cases) {
    Lines lines = testing::lines_of(write(caller));
    lines[level_line - 1] = "20";
    c.door(lines);
    const std::string door = text_of(lines);
    SCOPED_TRACE(std::string(c.what) + ":\n" + door);
    DoorFileChanges changes;
    const Status status = read(door, caller, "DOOR.FILE", &changes);
    EXPECT_EQ(status.failure, c.failure);
    if (c.failure == Failure::kNone) {
      EXPECT_EQ(changes.level, std::optional<std::uint16_t>(20));
    } else {
      EXPECT_EQ(status.path, "DOOR.FILE");
    }
  }
}

using L = Lines&;
constexpr Failure kOutOfPlace = Failure::kDoorFileOutOfPlace;
constexpr Failure kIncomplete = Failure::kDoorFileIncomplete;

TEST(KitRewrites, ChainTxt) {
  check_kit_cases(
      {
          // The most used kit keeps 7 characters of the last call's date.
          {"the date cut to 7 characters", [](L l) { l[7] = "12/31/9"; }},
          {"the date left empty", [](L l) { l[7] = ""; }},
          // Its DOS version reads the sysop's name into 15 bytes.
          {"the sysop's name through 15 bytes, the date cut",
           [](L l) {
             l[7] = "12/31/9";
             split(l, 23, "Erik Johan San", "dberg");
           }},
          {"the name split after its first letter",
           [](L l) { split(l, 23, "E", "rik Johan Sandberg"); }},
          {"the name split before its last letter",
           [](L l) { split(l, 23, "Erik Johan Sandber", "g"); }},
          {"the name split after a blank",
           [](L l) { split(l, 23, "Erik Johan ", "Sandberg"); }},
          {"the name split, in capitals",
           [](L l) { split(l, 23, "ERIK JOHAN SAN", "DBERG"); }},
          {"the name split, the file ending after files downloaded",
           [](L l) {
             split(l, 23, "Erik Johan San", "dberg");
             l.pop_back();
           }},
          // Less than the kit's split.
          {"the name split, a letter lost",
           [](L l) { split(l, 23, "Erik Johan San", "berg"); }, kOutOfPlace},
          {"the name split, a letter doubled",
           [](L l) { split(l, 23, "Erik Johan Sand", "dberg"); }, kOutOfPlace},
          {"the whole name, an empty line after it",
           [](L l) { split(l, 23, "Erik Johan Sandberg", ""); }, kOutOfPlace},
          {"the whole name, blanks on the line after it",
           [](L l) { split(l, 23, "Erik Johan Sandberg", "   "); },
           kOutOfPlace},
          {"the whole name, its end again after it",
           [](L l) { split(l, 23, "Erik Johan Sandberg", "dberg"); },
           kOutOfPlace},
          {"another sysop's name split",
           [](L l) { split(l, 23, "Erik Johan San", "dqvist"); }, kOutOfPlace},
          {"the system's name split",
           [](L l) { split(l, 22, "The Lighthouse", " BBS"); }, kOutOfPlace},
          {"the name split, another caller's name",
           [](L l) {
             l[2] = "Erik Svensson";
             split(l, 23, "Erik Johan San", "dberg");
           },
           kOutOfPlace},
          {"the name split, the log-on time of letters",
           [](L l) {
             split(l, 23, "Erik Johan San", "dberg");
             l[24] = "abc";
           },
           kOutOfPlace},
          {"the name split, the log-on time left out",
           [](L l) {
             split(l, 23, "Erik Johan San", "dberg");
             drop(l, 25);
           },
           kOutOfPlace},
      },
      chain_txt_text, read_chain_txt, 11);
}

TEST(KitRewrites, SfdoorsDat) {
  check_kit_cases(
      {
          // The most used kit's DOS version writes back 31 lines.
          {"the time of day left out", [](L l) { drop(l, 8); }},
          {"the time of day left out, names in capitals",
           [](L l) {
             drop(l, 8);
             l[1] = upper(l[1]);
             l[3] = upper(l[3]);
           }},
          // Less than the kit's rewrite.
          {"the time of day empty", [](L l) { l[7] = ""; }, kOutOfPlace},
          {"the time of day left out, a line added at the end",
           [](L l) {
             drop(l, 8);
             l.push_back("");
           },
           kOutOfPlace},
          {"the path left out", [](L l) { drop(l, 9); }, kIncomplete},
          {"the time of day left out, another path",
           [](L l) {
             drop(l, 8);
             l[7] = "D:\\MAX";
           },
           kIncomplete},
          {"the time of day and the path left out",
           [](L l) {
             drop(l, 8);
             drop(l, 8);
           },
           kIncomplete},
      },
      sfdoors_dat_text, read_sfdoors_dat, 11);
}

TEST(KitRewrites, DoorSys) {
  check_kit_cases(
      {
          // The most used kit's DOS version writes the names in capitals.
          {"names in capitals",
           [](L l) {
             for (const std::size_t line : {10u, 35u, 36u}) {
               l[line - 1] = upper(l[line - 1]);
             }
           }},
          // No shift goes unseen for these dates' forms.
          {"the last call's, expiry and new-files dates cut",
           [](L l) {
             for (const std::size_t line : {17u, 25u, 43u}) {
               l[line - 1].pop_back();
             }
           }},
          // The birth date tells the short form with a line added.
          {"the birth date cut", [](L l) { l[31].pop_back(); }, kOutOfPlace},
          {"the sysop's name cut", [](L l) { l[34].pop_back(); }, kOutOfPlace},
          {"a path cut", [](L l) { l[32].pop_back(); }, kOutOfPlace},
          {"the sysop's name split",
           [](L l) { split(l, 35, "Erik Johan San", "dberg"); }, kOutOfPlace},
      },
      door_sys_text, read_door_sys, 15);
}

// A kit built with 16-bit numbers writes back a count's low 16 bits: that
// is the count it was given, which changes nothing (a change would put the
// count back over what EXITINFO.BBS changed in the same field).
TEST(KitRewrites, SixteenBitCountsInDoorSys) {
  static const struct {
    const char* what;
    std::int32_t today;  // the record's counters
    std::uint32_t downloaded;
    std::size_t line;  // 30: K today, 49: K downloaded
    const char* door;
    std::optional<std::int64_t> change;
  } cases[] = {
      {"70,000 K in 16 bits", 10, 70000, 49, "4464", std::nullopt},
      {"70,000 K as written", 10, 70000, 49, "70000", std::nullopt},
      {"65,536 K in 16 bits", 10, 65536, 49, "0", std::nullopt},
      {"100 K more of 70,000 in 16 bits", 10, 70000, 49, "4564", 70100},
      {"100 K less of 70,000 in 16 bits", 10, 70000, 49, "4364", 69900},
      {"a count past 16 bits as it stands", 10, 70000, 49, "135536", 135536},
      {"200 K as written", 10, 200, 49, "200", std::nullopt},
      {"100 K more of 200", 10, 200, 49, "300", 300},
      {"70,000 K today in 16 bits", 70000, 200, 30, "4464", std::nullopt},
      {"a negative count today, written as 0", -5, 200, 30, "0", std::nullopt},
      {"K today of a negative count, raised", -5, 200, 30, "7", 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CallerSetup setup = CallerSetup::small();
    put_s32le(setup.record.bytes, lu::kKilobytesTodayAt, c.today);
    put_u32le(setup.record.bytes, lu::kKilobytesDownloadedAt, c.downloaded);
    const Caller caller = testing::caller_of(setup);
    Lines lines = testing::lines_of(door_sys_text(caller));
    lines[c.line - 1] = c.door;
    DoorFileChanges changes;
    ASSERT_TRUE(
        read_door_sys(text_of(lines), caller, "DOOR.SYS", &changes).ok());
    std::optional<std::int64_t> change;
    if (c.line == 30 && changes.kilobytes_today) {
      change = *changes.kilobytes_today;
    }
    if (c.line == 49 && changes.kilobytes_downloaded) {
      change = *changes.kilobytes_downloaded;
    }
    EXPECT_EQ(change, c.change);
    // Nothing else changed.
    EXPECT_FALSE(changes.kilobytes_uploaded);
    EXPECT_EQ(changes.kilobytes_downloaded.has_value() && c.line == 30, false);
    EXPECT_EQ(changes.kilobytes_today.has_value() && c.line == 49, false);
  }
}

}  // namespace
}  // namespace varnex
