// The door session of the built program: the session file -i writes in the
// drop directory, what -o and the next -i make of it, and the mistakes of
// a batch file that it turns into a clear refusal or a session kept whole.
// Every table runs on a Maximus 2 and a Maximus 3 system.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sample_system.h"
#include "support/generation_test.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::generation;
using testing::ProcessResult;
using testing::with_line;
using testing::with_stamps_named;

constexpr char kSession[] = "door/VARNEX.SES";
// The sample callers' password, which no session file may hold.
constexpr char kPassword[] = "TOPSECRET";

using Files = std::map<std::string, std::string>;

class SessionEndToEnd : public testing::GenerationTest {
 public:
  LastUserRecord other_caller() const {
    LastUserRecord record = caller();
    set_sample_caller_name(record, "Erik Svensson");
    return record;
  }

  // The door's change to EXITINFO.BBS: 30 minutes on line.
  void door_changes_exit_info() {
    std::string bytes = read("door/EXITINFO.BBS");
    bytes[exit_info::kMinutesOnLineAt] = 30;
    bytes[exit_info::kMinutesOnLineAt + 1] = 0;
    write("door/EXITINFO.BBS", bytes);
  }
};

// A session file that is not one: its lines as written to the file.
std::string session_with(const std::string& lines) {
  return "Varnex door session 1\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
         "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
         "carried_back=no\n" +
         lines;
}

// -o and a session: carried back whole, or refused with nothing written
// and every file kept.
TEST_F(SessionEndToEnd, ToLastUserTakesTheSessionOrRefusesIt) {
  static const struct {
    const char* what;
    std::vector<std::string> to_exit_info;
    std::function<void(SessionEndToEnd&)> meddle;  // between -i and -o
    std::vector<std::string> to_last_user;
    int status;
    std::string err;
    const char* record;  // the record -o would write
  } cases[] = {
      // -f on the -i line only: DOOR.SYS is read back and removed all the
      // same, so that no file with the password stays.
      {"-f given to -i only",
       {"-q", "-i", "-ddoor", "-fDOOR.SYS"},
       [](SessionEndToEnd& t) {
         t.write("door/DOOR.SYS", with_line(t.read("door/DOOR.SYS"), 42, "77"));
       },
       {"-q", "-o", "-ddoor"},
       0,
       "",
       "max/LASTUSER.BBS"},
      {"-f given to -i only, a file that comes with another",
       {"-q", "-i", "-ddoor", "-fpcboard.sys"},
       [](SessionEndToEnd&) {},
       {"-q", "-o", "-ddoor"},
       0,
       "",
       "max/LASTUSER.BBS"},
      {"a new file of the same caller at the record's path",
       {"-q", "-i", "-ddoor"},
       [](SessionEndToEnd& t) {
         const std::string record = t.read("max/LASTUSER.BBS");
         fs::remove(t.path("max/LASTUSER.BBS"));
         t.write("max/LASTUSER.BBS", record);
       },
       {"-q", "-o", "-ddoor"},
       0,
       "",
       "max/LASTUSER.BBS"},
      // Two nodes in one drop directory.
      {"another task's session",
       {"-q", "-i", "-n2", "-ddoor"},
       [](SessionEndToEnd&) {},
       {"-q", "-o", "-n3", "-ddoor"},
       1,
       "Error: door/VARNEX.SES holds the door session of task 2\n",
       "max/LASTUS03.BBS"},
      {"the record at another path",
       {"-q", "-i", "-ddoor"},
       [](SessionEndToEnd& t) {
         fs::create_directories(t.path("other"));
         t.write("OTHER.PRM", make_prm_image(t.prm_fields("other\\")));
         t.write("other/LASTUSER.BBS", file_bytes(t.caller()));
       },
       {"-q", "-o", "-ddoor", "-pOTHER.PRM"},
       1,
       "Error: other/LASTUSER.BBS changed since the door session began\n",
       "other/LASTUSER.BBS"},
      {"another caller in the record",
       {"-q", "-i", "-ddoor"},
       [](SessionEndToEnd& t) {
         t.write("max/LASTUSER.BBS", file_bytes(t.other_caller()));
       },
       {"-q", "-o", "-ddoor"},
       1,
       "Error: max/LASTUSER.BBS changed since the door session began\n",
       "max/LASTUSER.BBS"},
      // -o -k, then -o again: the door's level must not go back.
      {"carried back under -k",
       {"-q", "-i", "-ddoor"},
       [](SessionEndToEnd& t) {
         ASSERT_EQ(t.varnex({"-q", "-o", "-k", "-ddoor"}).status, 0);
         t.door_changes_exit_info();
       },
       {"-q", "-o", "-ddoor"},
       1,
       "Error: door/VARNEX.SES has already been carried back\n",
       "max/LASTUSER.BBS"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      lay_out(maximus3);
      ASSERT_EQ(varnex(c.to_exit_info).status, 0);
      ASSERT_TRUE(fs::exists(dir_ / kSession));
      door_changes_exit_info();
      c.meddle(*this);
      const std::string record = read(c.record);
      const Files before = door_files();
      const ProcessResult result = varnex(c.to_last_user);
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(result.err, c.err);
      if (c.status == 0) {
        EXPECT_NE(read(c.record), record);
        EXPECT_EQ(entries("door"), std::vector<std::string>{});
      } else {
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(read(c.record), record);
        EXPECT_EQ(door_files(), before);
      }
    }
  }
}

// A session file that is not one stops -o, whatever is wrong in it; -o
// never follows a name in it out of the drop directory.
TEST_F(SessionEndToEnd, ASessionFileThatIsNotOneStopsToLastUser) {
  static const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"another format", "Varnex door session 2\ntask=0\n"},
      {"no line end at its end",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF")},
      {"no drop file", session_with("")},
      {"DORINFO1.DEF missing", session_with("drop_file=EXITINFO.BBS\n")},
      {"a name of no drop file",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=NOTES.TXT\n"
                    "drop_file=DORINFO1.DEF\n")},
      {"a path out of the directory",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=..\\DOOR.SYS\n"
                    "drop_file=DORINFO1.DEF\n")},
      {"a path below it",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=x/DOOR.SYS\n"
                    "drop_file=DORINFO1.DEF\n")},
      {"a left file not listed",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"
                    "left=DOOR.SYS\n")},
      {"an unknown line",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"
                    "node=1\n")},
      {"the caller's line missing",
       "Varnex door session 1\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
       "began=2027-01-05 12:34:56\ncarried_back=no\n"
       "drop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"},
      {"a task past 254",
       "Varnex door session 1\ntask=255\nlast_user=max\\LASTUSER.BBS\n"
       "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
       "carried_back=no\ndrop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"},
      {"a control character unescaped",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\x01\n")},
      {"a version this build does not know",
       "Varnex door session 9\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
       "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
       "carried_back=no\ndrop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"},
      // Only a session carried back names files that stayed.
      {"not carried back, yet a file left",
       session_with("drop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"
                    "left=DORINFO1.DEF\n")},
      {"carrying in version 1, which knew no such state",
       "Varnex door session 1\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
       "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
       "carried_back=carrying\ndrop_file=EXITINFO.BBS\n"
       "drop_file=DORINFO1.DEF\n"},
      {"carrying without the record's identities",
       "Varnex door session 2\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
       "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
       "carried_back=carrying\ndrop_file=EXITINFO.BBS\n"
       "drop_file=DORINFO1.DEF\n"},
      {"a digest cut short",
       "Varnex door session 2\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
       "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
       "carried_back=carrying\nrecord_before=240 00ff\n"
       "record_after=240 00ff\ndrop_file=EXITINFO.BBS\n"
       "drop_file=DORINFO1.DEF\n"},
      {"not carried back, yet with the record's identities",
       "Varnex door session 2\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
       "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
       "carried_back=no\nrecord_before=240 " +
           std::string(64, '0') + "\nrecord_after=240 " + std::string(64, '0') +
           "\ndrop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      lay_out(maximus3);
      ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
      write(kSession, c.text);
      const std::string record = read("max/LASTUSER.BBS");
      const Files before = door_files();
      const ProcessResult result = varnex({"-q", "-o", "-ddoor"});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, "Error: door/VARNEX.SES is not a door session\n");
      EXPECT_EQ(read("max/LASTUSER.BBS"), record);
      EXPECT_EQ(door_files(), before);
    }
  }
}

// A session of version 1, left by a build before this one, is read as it
// was written: -o carries it back; one carried back is refused again.
TEST_F(SessionEndToEnd, AVersionOneSessionIsReadAsItWasWritten) {
  for (const bool maximus3 : {false, true}) {
    for (const bool carried_back : {false, true}) {
      SCOPED_TRACE(std::string(generation(maximus3)) +
                   (carried_back ? ", carried back" : ", not carried back"));
      lay_out(maximus3);
      ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
      door_changes_exit_info();
      write(kSession,
            "Varnex door session 1\ntask=0\nlast_user=max\\LASTUSER.BBS\n"
            "caller=Anna Maria Lindqvist\nbegan=2027-01-05 12:34:56\n"
            "carried_back=" +
                std::string(carried_back ? "yes" : "no") +
                "\ndrop_file=EXITINFO.BBS\ndrop_file=DORINFO1.DEF\n");
      const std::string record = read("max/LASTUSER.BBS");
      const ProcessResult result = varnex({"-q", "-o", "-ddoor"});
      if (carried_back) {
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.err,
                  "Error: door/VARNEX.SES has already been carried back\n");
        EXPECT_EQ(read("max/LASTUSER.BBS"), record);
      } else {
        EXPECT_EQ(result.status, 0) << result.err;
        EXPECT_NE(read("max/LASTUSER.BBS"), record);
        EXPECT_EQ(entries("door"), std::vector<std::string>{});
      }
    }
  }
}

// A caller's name and a record's path with DEL (0x7F) in them are written
// escaped in the session file and read back as they were.
TEST_F(SessionEndToEnd, DelInANameOrAPathIsEscapedAndReadBack) {
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(generation(maximus3));
    lay_out(maximus3);
    fs::create_directories(dir_ / "max\x7f");
    LastUserRecord record = caller();
    set_sample_caller_name(record,
                           "Anna\x7f"
                           "Berg");
    write("max\x7f/LASTUSER.BBS", file_bytes(record));
    write("MAX.PRM", make_prm_image(prm_fields("max\x7f\\")));
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
    const std::string text = read(kSession);
    EXPECT_NE(text.find("\nlast_user=max%7F\\LASTUSER.BBS\n"
                        "caller=Anna%7FBerg\n"),
              std::string::npos)
        << text;
    door_changes_exit_info();
    const std::string before = read("max\x7f/LASTUSER.BBS");
    const ProcessResult result = varnex({"-q", "-o", "-ddoor"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_NE(read("max\x7f/LASTUSER.BBS"), before);
    EXPECT_EQ(entries("door"), std::vector<std::string>{});
  }
}

// What -i finds in the drop directory before it writes anything.
TEST_F(SessionEndToEnd, ToExitInfoJudgesTheSessionItFinds) {
  static const struct {
    const char* what;
    std::function<void(SessionEndToEnd&)> before;
    int status;
    std::string err;
  } cases[] = {
      {"another task's session",
       [](SessionEndToEnd& t) {
         ASSERT_EQ(t.varnex({"-q", "-i", "-n2", "-ddoor"}).status, 0);
       },
       1,
       "Error: door/VARNEX.SES holds the door session of task 2\n"
       "  give every node its own drop directory\n"},
      {"another task's session, carried back",
       [](SessionEndToEnd& t) {
         ASSERT_EQ(t.varnex({"-q", "-i", "-n2", "-ddoor"}).status, 0);
         ASSERT_EQ(t.varnex({"-q", "-o", "-k", "-n2", "-ddoor"}).status, 0);
       },
       0, ""},
      // The door, the BBS or the machine stopped before -o.
      {"this task's session, never carried back",
       [](SessionEndToEnd& t) {
         ASSERT_EQ(t.varnex({"-q", "-i", "-ddoor"}).status, 0);
       },
       0,
       "Warning: door/VARNEX.SES held a door session from STAMP that was "
       "never carried back\n"},
      {"a file that is not a session",
       [](SessionEndToEnd& t) { t.write(kSession, "notes\n"); }, 0,
       "Warning: door/VARNEX.SES is not a door session\n"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      lay_out(maximus3);
      c.before(*this);
      const Files before = door_files();
      const ProcessResult result = varnex({"-q", "-i", "-ddoor"});
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(with_stamps_named(result.err), c.err);
      if (c.status != 0) {
        EXPECT_EQ(door_files(), before);
        continue;
      }
      // Replaced: the new session is task 0's, and -o ends it.
      EXPECT_NE(read(kSession).find("\ntask=0\n"), std::string::npos);
      EXPECT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 0);
      EXPECT_EQ(entries("door"), std::vector<std::string>{});
    }
  }
}

// An -i that replaces a session removes the files it listed that the new
// run does not write: no earlier caller's file stays behind.
TEST_F(SessionEndToEnd, ToExitInfoRemovesTheReplacedSessionsOtherFiles) {
  for (const bool maximus3 : {false, true}) {
    for (const bool carried_back : {false, true}) {
      SCOPED_TRACE(std::string(generation(maximus3)) +
                   (carried_back ? ", carried back" : ", never carried back"));
      lay_out(maximus3);
      ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS,chain.txt"}).status,
                0);
      if (carried_back) {
        ASSERT_EQ(varnex({"-q", "-o", "-k", "-ddoor"}).status, 0);
      }
      write("door/NOTES.TXT", "the sysop's\r\n");
      ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fchain.txt"}).status, 0);
      EXPECT_EQ(entries("door"), (std::vector<std::string>{
                                     "DORINFO1.DEF", "EXITINFO.BBS",
                                     "NOTES.TXT", "VARNEX.SES", "chain.txt"}));
    }
  }
}

// A last-user file that -o would refuse is refused by -i, before any file
// is written: the door never runs for a caller who is not there.
TEST_F(SessionEndToEnd, ToExitInfoRefusesABrokenRecord) {
  static const struct {
    const char* what;
    std::size_t size;
    std::string err;
  } cases[] = {
      {"empty", 0,
       "Error: max/LASTUSER.BBS is not a complete last-user record\n"},
      {"100 bytes", 100,
       "Error: max/LASTUSER.BBS is not a complete last-user record\n"},
      {"a byte short of a Maximus 2 record", 239,
       "Error: max/LASTUSER.BBS is not a complete last-user record\n"},
      {"64 KiB and a byte", 65537,
       "Error opening max/LASTUSER.BBS\n  larger than 65536 bytes\n"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      lay_out(maximus3);
      std::string record = read("max/LASTUSER.BBS");
      record.resize(c.size, 'x');
      write("max/LASTUSER.BBS", record);
      const ProcessResult result = varnex({"-i", "-ddoor", "-fDOOR.SYS"});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err, c.err);
      EXPECT_EQ(result.out, "");
      EXPECT_EQ(entries("door"), std::vector<std::string>{});
    }
  }
}

// The session file as -i writes it: its lines, its mode, no password; a
// name beside a drop file that differs from it in case only is named with
// its identity.
TEST_F(SessionEndToEnd, TheSessionFileNamesTheRunAndHoldsNoPassword) {
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(generation(maximus3));
    lay_out(maximus3);
    // A name in lower case is written beside the upper-case file.
    write("door/CHAIN.TXT", "an earlier run's\r\n");
    ASSERT_EQ(
        varnex({"-q", "-i", "-n3", "-ddoor", "-fDOOR.SYS,chain.txt"}).status,
        0);
    const std::string text = read(kSession);
    struct stat variant = {};
    ASSERT_EQ(::lstat((dir_ / "door/CHAIN.TXT").c_str(), &variant), 0);
    const std::string identity = std::to_string(variant.st_dev) + " " +
                                 std::to_string(variant.st_ino) + " " +
                                 std::to_string(variant.st_size) + " " +
                                 std::to_string(variant.st_mtim.tv_sec) + ".";
    EXPECT_TRUE(
        text.starts_with("Varnex door session 2\ntask=3\n"
                         "last_user=max\\LASTUS03.BBS\n"
                         "caller=Anna Maria Lindqvist\nbegan="))
        << text;
    EXPECT_NE(text.find("\ncarried_back=no\ndrop_file=EXITINFO.BBS\n"
                        "drop_file=DOOR.SYS\ndrop_file=chain.txt\n"
                        "drop_file=DORINFO1.DEF\nvariant=CHAIN.TXT " +
                        identity),
              std::string::npos)
        << text;
    EXPECT_TRUE(text.ends_with("\n"));
    EXPECT_EQ(text.find(kPassword), std::string::npos);
    struct stat info = {};
    ASSERT_EQ(::stat((dir_ / kSession).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07, 0u);
  }
}

}  // namespace
}  // namespace varnex
