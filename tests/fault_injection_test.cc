// Every file operation of a run, failed in turn: the run must report the
// failure of the step it belongs to, never a success after it, and leave
// every file it was writing exactly as it was, with no temporary file.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "sample_system.h"
#include "support/run_harness.h"

namespace varnex {
namespace {

using testing::Bytes;
using testing::RunHarness;

// The reason the in-memory files give for an injected failure: EIO, as a
// failing disk gives.
constexpr char kInjected[] = "  Input/output error\n";

struct Expected {
  std::string err;
  int status;
  std::string success_line;  // the line the failing step would have shown
};

// A system with the sample caller, MAX.PRM in the current directory and
// the door directory C:\DOOR.
void add_system(RunHarness& h, bool with_old_outputs) {
  testing::add_system(h);
  if (with_old_outputs) {
    h.files.files["C:\\DOOR\\EXITINFO.BBS"] = Bytes(1493, 0x11);
    h.files.files["C:\\DOOR\\DORINFO1.DEF"] = testing::bytes_of("old\r\n");
  }
}

// The step an operation of an -i run belongs to, from the path it names;
// MAX.PRM is read once, before anything else.
Expected expected_for_exit_info_run(const std::string& operation) {
  if (operation.find("MAX.PRM") != std::string::npos) {
    return {std::string("Error: Unable to open MAX.PRM\n") + kInjected, 255,
            "Storing File Data"};
  }
  if (operation.find("LASTUSER.BBS") != std::string::npos) {
    return {std::string("Error opening C:\\MAX\\LASTUSER.BBS\n") + kInjected, 1,
            "Storing File Data"};
  }
  if (operation.find("EXITINFO.BBS") != std::string::npos) {
    return {std::string("ERROR: Unable to create C:\\DOOR\\EXITINFO.BBS!\n") +
                kInjected + "Aborting....\n",
            1, "Successfully create C:\\DOOR\\EXITINFO.BBS"};
  }
  return {std::string("Error: Unable to create C:\\DOOR\\DORINFO1.DEF!\n") +
              kInjected,
          255, "Successfully create C:\\DOOR\\DORINFO1.DEF"};
}

Expected expected_for_last_user_run(const std::string& operation) {
  if (operation.find("MAX.PRM") != std::string::npos) {
    return {std::string("Error: Unable to open MAX.PRM\n") + kInjected, 255,
            "Updating File Data"};
  }
  if (operation.find("EXITINFO.BBS") != std::string::npos) {
    return {std::string("Error opening C:\\DOOR\\EXITINFO.BBS\n") + kInjected,
            1, "Updating File Data"};
  }
  return {std::string("Error opening C:\\MAX\\LASTUSER.BBS\n") + kInjected, 1,
          "Successfully updated"};
}

TEST(FaultInjection, EveryOperationOfAToExitInfoRun) {
  const std::vector<std::string> args = {"-dC:\\DOOR", "-i"};
  for (const bool with_old_outputs : {true, false}) {
    SCOPED_TRACE(with_old_outputs ? "old outputs present" : "no old outputs");
    RunHarness clean;
    add_system(clean, with_old_outputs);
    ASSERT_EQ(clean.run(args), 0);
    const Bytes new_exit_info = clean.files.files.at("C:\\DOOR\\EXITINFO.BBS");
    // Operations after EXITINFO.BBS is committed into place belong to the
    // door file.
    std::size_t exit_info_committed = 0;
    for (std::size_t i = 0; i < clean.files.log.size(); ++i) {
      if (clean.files.log[i].starts_with("commit C:\\DOOR\\EXITINFO.BBS")) {
        exit_info_committed = i + 1;
      }
    }
    ASSERT_NE(exit_info_committed, 0u);
    int faults = 0;
    for (std::size_t k = 1; k <= clean.files.log.size(); ++k) {
      const std::string& operation = clean.files.log[k - 1];
      SCOPED_TRACE("operation " + std::to_string(k) + ": " + operation);
      const bool door_phase = k > exit_info_committed;
      const Expected expected = expected_for_exit_info_run(operation);
      RunHarness h;
      add_system(h, with_old_outputs);
      h.files.fail_at = static_cast<int>(k);
      auto expected_files = h.files.files;
      if (door_phase) {
        // The door file failed after EXITINFO.BBS was written whole; it
        // stays, as the run reports only the door file's failure.
        expected_files["C:\\DOOR\\EXITINFO.BBS"] = new_exit_info;
      }
      EXPECT_EQ(h.run(args), expected.status);
      EXPECT_EQ(h.err.text(), expected.err);
      EXPECT_TRUE(clean.out.text().starts_with(h.out.text()));
      EXPECT_EQ(h.out.text().find(expected.success_line), std::string::npos)
          << h.out.text();
      EXPECT_EQ(h.files.files, expected_files);
      EXPECT_EQ(h.files.open_handles(), 0u);
      ++faults;
    }
    std::printf("faults injected into the -i run (%s): %d\n",
                with_old_outputs ? "old outputs present" : "no old outputs",
                faults);
  }
}

TEST(FaultInjection, EveryOperationOfAToLastUserRun) {
  const std::vector<std::string> args = {"-dC:\\DOOR", "-o"};
  RunHarness prepare;
  add_system(prepare, false);
  ASSERT_EQ(prepare.run({"-dC:\\DOOR", "-i"}), 0);
  // A door that changed the level and the minutes.
  prepare.files.files["C:\\DOOR\\EXITINFO.BBS"][373] = 80;
  prepare.files.files["C:\\DOOR\\EXITINFO.BBS"][387] = 99;

  RunHarness clean;
  clean.files = prepare.files;
  clean.files.log.clear();
  clean.files.operations = 0;
  ASSERT_EQ(clean.run(args), 0);
  ASSERT_NE(clean.files.files, prepare.files.files);
  int faults = 0;
  for (std::size_t k = 1; k <= clean.files.log.size(); ++k) {
    const std::string& operation = clean.files.log[k - 1];
    SCOPED_TRACE("operation " + std::to_string(k) + ": " + operation);
    const Expected expected = expected_for_last_user_run(operation);
    RunHarness h;
    h.files = prepare.files;
    h.files.log.clear();
    h.files.operations = 0;
    h.files.fail_at = static_cast<int>(k);
    EXPECT_EQ(h.run(args), expected.status);
    EXPECT_EQ(h.err.text(), expected.err);
    EXPECT_TRUE(clean.out.text().starts_with(h.out.text()));
    EXPECT_EQ(h.out.text().find(expected.success_line), std::string::npos);
    EXPECT_EQ(h.files.files, prepare.files.files);
    EXPECT_EQ(h.files.open_handles(), 0u);
    ++faults;
  }
  std::printf("faults injected into the -o run: %d\n", faults);
}

}  // namespace
}  // namespace varnex
