// What the most used door kit does to EXITINFO.BBS on the way back, as the
// built program meets it, on a Maximus 2 and a Maximus 3 system: it keeps
// 16 characters of the caller's name (in capitals) with a length byte of
// 16, and on Linux it may read "exitinfo.bbs" and write its changes to a
// new "EXITINFO.BBS". The door's bytes are made here as the kit writes
// them.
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
constexpr std::size_t kExitMinutesOnLineAt = 387;    // EXITINFO.BBS, s16
constexpr std::size_t kRecordMinutesOnLineAt = 162;  // LASTUSER.BBS, s16

// The sample caller, "Anna Maria Lindqvist".
constexpr char kCallerName[] = "Anna Maria Lindqvist";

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

// The kit, given lower-case names, reads "exitinfo.bbs" and writes its
// changes to a new "EXITINFO.BBS" beside it.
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

}  // namespace
}  // namespace varnex
