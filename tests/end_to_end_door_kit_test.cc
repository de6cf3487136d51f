// What the most used door kit does to the drop files on the way back, as
// the built program meets it, on a Maximus 2 and a Maximus 3 system: it
// keeps 16 characters of the caller's name (in capitals) in EXITINFO.BBS
// with a length byte of 16, and on Linux it reads a lower-case name and
// writes to the upper-case one (EXITINFO.BBS updated in place, a text file
// it rewrites as a new file under that name); it keeps 7 characters of
// CHAIN.TXT's last-call date, and its DOS version moves lines of CHAIN.TXT
// and SFDOORS.DAT and writes DOOR.SYS's kilobytes in 16 bits. The door's
// bytes are made here from -i's as the kit writes them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "support/generation_test.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessResult;

// Offsets from the formats (little-endian numbers).
constexpr std::size_t kExitNameAt = 241;             // EXITINFO.BBS, counted
constexpr std::size_t kExitKilobytesDownAt = 383;    // EXITINFO.BBS, u16
constexpr std::size_t kExitMinutesOnLineAt = 387;    // EXITINFO.BBS, s16
constexpr std::size_t kRecordClassAt = 140;          // LASTUSER.BBS, s16
constexpr std::size_t kRecordMinutesOnLineAt = 162;  // LASTUSER.BBS, s16
constexpr std::size_t kRecordKilobytesDownAt = 206;  // LASTUSER.BBS, u32
constexpr std::size_t kRecordLevelAt = 404;          // Maximus 3's, u16

// The sample system's sysop, as MAX.PRM names him.
constexpr char kSysopName[] = "Erik Johan Sandberg";

// The sample caller, "Anna Maria Lindqvist".
constexpr char kCallerName[] = "Anna Maria Lindqvist";

std::string in_capitals(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  });
  return text;
}

using Lines = std::vector<std::string>;

Lines lines_of(const std::string& text) {
  Lines lines;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = text.find("\r\n", at);
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

std::string text_of(const Lines& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

void put_u16(std::string& bytes, std::size_t at, unsigned value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

class DoorKitEndToEnd : public testing::GenerationTest {
 public:
  // EXITINFO.BBS as the kit rewrites it from `file`: the first `chars`
  // characters of the caller's name in capitals, and 45 minutes on line.
  std::string rewritten(const std::string& file, std::size_t chars) const {
    std::string bytes = read(file);
    std::string name = std::string(kCallerName).substr(0, chars);
    std::transform(name.begin(), name.end(), name.begin(), [](char c) {
      return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    });
    bytes[kExitNameAt] = static_cast<char>(name.size());
    bytes.replace(kExitNameAt + 1, name.size(), name);
    bytes[kExitMinutesOnLineAt] = 45;
    bytes[kExitMinutesOnLineAt + 1] = 0;
    return bytes;
  }

  int record_minutes_on_line() const {
    const std::string record = read("max/LASTUSER.BBS");
    return static_cast<unsigned char>(record[kRecordMinutesOnLineAt]) |
           static_cast<unsigned char>(record[kRecordMinutesOnLineAt + 1]) << 8;
  }
};

TEST_F(DoorKitEndToEnd, TheKitsShortenedNameIsTheCallersWithinASession) {
  static const struct {
    const char* why;
    std::size_t chars;
    bool session_kept;
    int status;
    const char* err;
  } cases[] = {
      {"16 characters within the session", 16, true, 0, ""},
      {"17 characters within the session", 17, true, 0, ""},
      {"the whole name", 20, true, 0, ""},
      {"15 characters: too few to tell callers apart", 15, true, 1,
       "Error: door/EXITINFO.BBS belongs to ANNA MARIA LIND, not to Anna "
       "Maria Lindqvist\n"},
      {"16 characters with no session to vouch for the caller", 16, false, 1,
       "Error: door/EXITINFO.BBS belongs to ANNA MARIA LINDQ, not to Anna "
       "Maria Lindqvist\n"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(maximus3 ? "Maximus 3: " : "Maximus 2: ") +
                   c.why);
      lay_out(maximus3);
      ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
      const int minutes_before = record_minutes_on_line();
      write("door/EXITINFO.BBS", rewritten("door/EXITINFO.BBS", c.chars));
      if (!c.session_kept) fs::remove(dir_ / "door/VARNEX.SES");
      const ProcessResult result = varnex({"-q", "-o", "-ddoor"});
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.err, c.err);
      if (c.status == 0) {
        EXPECT_EQ(record_minutes_on_line(), 45);
        EXPECT_EQ(entries("door"), std::vector<std::string>{});
      } else {
        EXPECT_EQ(record_minutes_on_line(), minutes_before);
        EXPECT_NE(entries("door"), std::vector<std::string>{});
      }
    }
  }
}

// A door given lower-case names that reads "exitinfo.bbs" and writes its
// changes to a new "EXITINFO.BBS" beside it, as the kit writes the text
// files it rewrites.
TEST_F(DoorKitEndToEnd, ARewriteUnderAnotherCaseIsReadAndRemovedWithTheFile) {
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(maximus3 ? "Maximus 3" : "Maximus 2");
    lay_out(maximus3);
    ASSERT_EQ(
        varnex({"-q", "-i", "-ddoor", "-fexitinfo.bbs,dorinfo1.def"}).status,
        0);
    EXPECT_EQ(entries("door"),
              (std::vector<std::string>{"VARNEX.SES", "dorinfo1.def",
                                        "exitinfo.bbs"}));
    write("door/EXITINFO.BBS", rewritten("door/exitinfo.bbs", 16));
    const ProcessResult result =
        varnex({"-q", "-o", "-ddoor", "-fexitinfo.bbs,dorinfo1.def"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(record_minutes_on_line(), 45);
    EXPECT_EQ(entries("door"), std::vector<std::string>{});
  }
}

// A name in another case that was there before -i, unchanged since, is
// none of the door's doing: the file -i wrote is the one read back.
TEST_F(DoorKitEndToEnd, AVariantAsItWasAtTheStartIsNoRewrite) {
  lay_out(false);
  write("door/EXITINFO.BBS", "an old file of another program");
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fexitinfo.bbs"}).status, 0);
  write("door/exitinfo.bbs", rewritten("door/exitinfo.bbs", 20));
  const ProcessResult result = varnex({"-q", "-o", "-ddoor"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(record_minutes_on_line(), 45);
  EXPECT_EQ(entries("door"), std::vector<std::string>{"EXITINFO.BBS"});
  EXPECT_EQ(read("door/EXITINFO.BBS"), "an old file of another program");
}

// The text files as the kit rewrites them, each with the door's level of 70
// (EXTRA) on its level line, beside an EXITINFO.BBS in which the door took
// 100 K more (70,000 K written as 4,464, left as 4,564): the record takes
// the level, and the kilobytes that no text file changed stay 70,100.
TEST_F(DoorKitEndToEnd, TheKitsRewritesOfTheTextFilesAreReadBack) {
  static const struct {
    const char* why;
    const char* file;
    std::size_t level_line;
    void (*kit)(Lines& lines);  // what the kit makes of -i's lines
  } cases[] = {
      {"CHAIN.TXT: 7 characters of the last call's date", "CHAIN.TXT", 11,
       [](Lines& l) { l[7] = l[7].substr(0, 7); }},
      // The DOS version reads the sysop's name into 15 bytes: 14 characters
      // and the rest on a line of its own, every later line one down.
      {"CHAIN.TXT from the DOS kit: the date cut, the sysop's name split",
       "CHAIN.TXT", 11,
       [](Lines& l) {
         l[7] = l[7].substr(0, 7);
         ASSERT_EQ(l[22], kSysopName);
         l[22] = "Erik Johan San";
         l.insert(l.begin() + 23, "dberg");
       }},
      {"SFDOORS.DAT from the DOS kit: 31 lines, no time of day", "SFDOORS.DAT",
       11, [](Lines& l) { l.erase(l.begin() + 7); }},
      {"DOOR.SYS from the DOS kit: names in capitals, K in 16 bits", "DOOR.SYS",
       15,
       [](Lines& l) {
         for (const std::size_t line : {10u, 35u, 36u}) {
           l[line - 1] = in_capitals(l[line - 1]);
         }
         ASSERT_EQ(l[48], "70000");
         l[48] = "4464";
       }},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(testing::generation(maximus3)) + ": " + c.why);
      lay_out(maximus3);
      ASSERT_EQ(
          varnex({"-q", "-i", "-ddoor", std::string("-f") + c.file}).status, 0);
      const std::string path = std::string("door/") + c.file;
      Lines lines = lines_of(read(path));
      lines[c.level_line - 1] = "70";
      c.kit(lines);
      write(path, text_of(lines));
      std::string exit_info = read("door/EXITINFO.BBS");
      put_u16(exit_info, kExitKilobytesDownAt, 4564);
      write("door/EXITINFO.BBS", exit_info);
      std::string expected = read("max/LASTUSER.BBS");
      put_u16(expected, kRecordClassAt, 6);  // EXTRA
      if (maximus3) put_u16(expected, kRecordLevelAt, 70);
      put_u16(expected, kRecordKilobytesDownAt, 70100 & 0xFFFF);
      put_u16(expected, kRecordKilobytesDownAt + 2, 70100 >> 16);

      const ProcessResult result = varnex({"-q", "-o", "-ddoor"});
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(read("max/LASTUSER.BBS"), expected);
      EXPECT_EQ(entries("door"), std::vector<std::string>{});
    }
  }
}

}  // namespace
}  // namespace varnex
