// A door session whose carrying back was cut short, end to end: -o marks
// the session before it writes the record, so that whatever stops it, the
// next -o, -i and -e know where it stopped. Each state is made from real
// runs: an -o whose record cannot be written (a file-size limit below the
// record file's size), and the files such a run and a whole run leave.
// Every table runs on a Maximus 2 and a Maximus 3 system.
#include <gtest/gtest.h>
#include <unistd.h>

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
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::with_line;
using testing::with_stamps_named;

constexpr char kSession[] = "door/VARNEX.SES";
constexpr char kRecord[] = "max/LASTUSER.BBS";
// The record file's size: a record and the bytes Maximus may keep after
// it, which -o writes back as they were.
constexpr std::size_t kRecordFileSize = 4096;

using Files = std::map<std::string, std::string>;

// A record file changed in a byte past the record, which -o keeps: the
// same caller, another file.
std::string changed_since(std::string record) {
  record.back() = 'x';
  return record;
}

class CutShortEndToEnd : public testing::GenerationTest {
 public:
  // The sample system, a session of -i with DOOR.SYS, and a door that gave
  // the caller 30 minutes (DOOR.SYS line 42, added to the minutes left:
  // carried twice, they show). Then an -o whose record cannot be written:
  // it leaves the session marked as being carried back.
  void cut_short(bool maximus3) {
    lay_out(maximus3);
    std::string record = read(kRecord);
    record.resize(kRecordFileSize, '\0');
    write(kRecord, record);
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
    write("door/DOOR.SYS", with_line(read("door/DOOR.SYS"), 42, "30"));
    untouched_ = read(kRecord);
    door_files_ = door_files();
    ProcessOptions limited;
    limited.file_size_limit = kRecordFileSize / 2;
    const ProcessResult result = varnex({"-q", "-o", "-ddoor"}, limited);
    ASSERT_EQ(result.status, 1);
    ASSERT_EQ(result.err, "Error opening max/LASTUSER.BBS\n  File too large\n");
    ASSERT_EQ(read(kRecord), untouched_);
    marked_ = read(kSession);
    ASSERT_NE(marked_.find("\ncarried_back=carrying\n"), std::string::npos);
  }

  // The record as one whole -o writes it, from a copy of the state.
  std::string carried_once() {
    const Files saved = door_files();
    const std::string record = read(kRecord);
    EXPECT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 0);
    const std::string once = read(kRecord);
    write(kRecord, record);
    for (const auto& [name, bytes] : saved) write("door/" + name, bytes);
    return once;
  }

  // The drop directory as a -o killed after the record's write leaves
  // it: the session as marked, and `names` of the door's files.
  void killed_after_record(const std::vector<std::string>& names) {
    for (const std::string& name : entries("door")) {
      fs::remove(dir_ / "door" / name);
    }
    write(kSession, marked_);
    for (const std::string& name : names) {
      write("door/" + name, door_files_.at(name));
    }
  }

  std::string untouched_;
  Files door_files_;
  std::string marked_;
};

// -o on each state a cut-short -o can leave: the door's changes reach the
// record once, whatever the state and however often -o runs.
TEST_F(CutShortEndToEnd, ToLastUserCarriesOnceOrFinishesOrRefuses) {
  const std::string finished =
      "Warning: door/VARNEX.SES held a door session of Anna Maria Lindqvist "
      "from STAMP whose carrying back was cut short\n"
      "  its changes are in the record: the clean-up is finished now\n";
  static const struct {
    const char* what;
    // Turns the state -o left (the record as it was, the session marked)
    // into the state to test; `once` is the record of a whole -o.
    std::function<void(CutShortEndToEnd&, const std::string& once)> state;
    int status;
    const char* err;   // "" or the finishing warning (kFinished)
    bool record_once;  // the record holds the door's changes, once
  } cases[] = {
      {"stopped before the record was written",
       [](CutShortEndToEnd&, const std::string&) {}, 0, "", true},
      {"stopped after the record, before the clean-up",
       [](CutShortEndToEnd& t, const std::string& once) {
         t.write(kRecord, once);
         t.killed_after_record({"DOOR.SYS", "DORINFO1.DEF", "EXITINFO.BBS"});
       },
       0, "finished", true},
      {"stopped in the clean-up",
       [](CutShortEndToEnd& t, const std::string& once) {
         t.write(kRecord, once);
         t.killed_after_record({"DORINFO1.DEF"});
       },
       0, "finished", true},
      {"stopped before the session file was removed",
       [](CutShortEndToEnd& t, const std::string& once) {
         t.write(kRecord, once);
         t.killed_after_record({});
       },
       0, "finished", true},
      {"the record changed since",
       [](CutShortEndToEnd& t, const std::string& once) {
         t.write(kRecord, changed_since(once));
       },
       1,
       "Error: max/LASTUSER.BBS changed while the door session of Anna Maria "
       "Lindqvist from STAMP was carried back\n"
       "  the door's changes may already be in it\n"
       "  check the record, then remove the session file VARNEX.SES\n",
       false},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      cut_short(maximus3);
      const std::string once = carried_once();
      ASSERT_NE(once, untouched_);
      c.state(*this, once);
      const std::string record = read(kRecord);
      const Files before = door_files();
      const ProcessResult result = varnex({"-q", "-o", "-ddoor"});
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(with_stamps_named(result.err),
                c.err == std::string("finished") ? finished : c.err);
      if (!c.record_once) {
        EXPECT_EQ(read(kRecord), record);
        EXPECT_EQ(door_files(), before);
        continue;
      }
      EXPECT_EQ(read(kRecord), once);
      EXPECT_EQ(entries("door"), std::vector<std::string>{});
      // And again: nothing is left to carry.
      EXPECT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 1);
      EXPECT_EQ(read(kRecord), once);
    }
  }
}

// -i and -e on a session whose carrying back was cut short: with the
// door's changes still to be carried, -i refuses to replace it (and -e
// says so); with them in the record, or a record changed since, -i warns
// and replaces it.
TEST_F(CutShortEndToEnd, ToExitInfoRefusesOrReplacesIt) {
  static const struct {
    const char* what;
    bool record_once;  // the record holds the door's changes
    bool changed;      // the record changed since
    int status;
    const char* err;
  } cases[] = {
      {"the changes still to be carried", false, false, 1,
       "Error: door/VARNEX.SES holds a door session of Anna Maria Lindqvist "
       "from STAMP whose carrying back was cut short\n"
       "  run varnex -o with this node's options to carry it back\n"},
      {"the changes in the record", true, false, 0,
       "Warning: door/VARNEX.SES held a door session of Anna Maria "
       "Lindqvist from STAMP whose carrying back was cut short\n"
       "  its changes are in the record\n"},
      {"the record changed since", false, true, 0,
       "Warning: door/VARNEX.SES held a door session of Anna Maria "
       "Lindqvist from STAMP whose carrying back was cut short\n"
       "  the record has changed since: check that the door's changes are "
       "in it\n"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      cut_short(maximus3);
      if (c.record_once) {
        const std::string once = carried_once();
        write(kRecord, once);
        killed_after_record({"DOOR.SYS", "DORINFO1.DEF", "EXITINFO.BBS"});
      }
      if (c.changed) write(kRecord, changed_since(read(kRecord)));
      const std::string record = read(kRecord);
      const Files before = door_files();
      const ProcessResult examined = varnex({"-e", "-ddoor", "-fDOOR.SYS"});
      EXPECT_EQ(examined.status, c.status);
      EXPECT_EQ(with_stamps_named(examined.err), c.err);
      EXPECT_NE(examined.out.find(", carrying back cut short\n"),
                std::string::npos)
          << examined.out;
      const ProcessResult result = varnex({"-q", "-i", "-ddoor"});
      EXPECT_EQ(result.status, c.status);
      EXPECT_EQ(with_stamps_named(result.err), c.err);
      EXPECT_EQ(read(kRecord), record);
      if (c.status != 0) {
        EXPECT_EQ(door_files(), before);
        // -o carries the door's changes, once.
        EXPECT_EQ(varnex({"-q", "-o", "-ddoor"}).status, 0);
        EXPECT_NE(read(kRecord), record);
        continue;
      }
      // Replaced: the session is a new one, and the files of the old one
      // that this -i does not write are gone.
      EXPECT_NE(read(kSession).find("\ncarried_back=no\n"), std::string::npos);
      EXPECT_EQ(entries("door"),
                (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS",
                                          "VARNEX.SES"}));
    }
  }
}

// A drop directory on a full disk: -o -k cannot mark the session, so it
// writes nothing, however often it runs; once there is room, one -o -k
// carries the door's 30 minutes, and every later -o refuses.
TEST_F(CutShortEndToEnd, AFullDiskUnderTheDropDirectoryCarriesOnceWhenMended) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "mounting a small file system needs root";
  }
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(generation(maximus3));
    lay_out(maximus3);
    const std::string door = path("door").string();
    if (testing::run_process(
            {"/bin/mount", "-t", "tmpfs", "-o", "size=64k", "tmpfs", door})
            .status != 0) {
      GTEST_SKIP() << "no tmpfs can be mounted here";
    }
    // Unmounted however the case ends.
    struct Unmount {
      std::string door;
      ~Unmount() { testing::run_process({"/bin/umount", door}); }
    } unmount{door};
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
    write("door/DOOR.SYS", with_line(read("door/DOOR.SYS"), 42, "30"));
    const std::string untouched = read(kRecord);
    const std::string once = carried_once();
    ASSERT_NE(once, untouched);
    testing::run_process(
        {"/bin/dd", "if=/dev/zero", "of=" + door + "/FILL", "bs=4096"});
    for (int run = 1; run <= 3; ++run) {
      SCOPED_TRACE("run " + std::to_string(run));
      const ProcessResult result = varnex({"-q", "-o", "-k", "-ddoor"});
      EXPECT_EQ(result.status, 1);
      EXPECT_EQ(result.err,
                "Error: Unable to create door/VARNEX.SES!\n"
                "  No space left on device\n"
                "  nothing was carried back: run -o again once this is "
                "mended\n");
      EXPECT_EQ(read(kRecord), untouched);
    }
    fs::remove(path("door/FILL"));
    EXPECT_EQ(varnex({"-q", "-o", "-k", "-ddoor"}).status, 0);
    EXPECT_EQ(read(kRecord), once);
    const ProcessResult again = varnex({"-q", "-o", "-ddoor"});
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err,
              "Error: door/VARNEX.SES has already been carried back\n");
    EXPECT_EQ(read(kRecord), once);
  }
}

}  // namespace
}  // namespace varnex
