// Every file operation of a run, failed in turn: the run must report the
// failure of the step it belongs to, never a success after it, and leave
// every file it was writing exactly as it was, with no temporary file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/host_text.h"
#include "sample_system.h"
#include "support/run_harness.h"
#include "support/session_text.h"

namespace varnex {
namespace {

using testing::Bytes;
using testing::kEveryDropFile;
using testing::kLastUser;
using testing::RunHarness;

// The reason the in-memory files give for an injected failure: EIO, as a
// failing disk gives.
constexpr char kInjected[] = "  Input/output error\n";

struct Expected {
  std::string err;
  int status;
  std::string success_line;  // the line the failing step would have shown
};

// The session file of C:\DOOR.
constexpr char kSession[] = "C:\\DOOR\\VARNEX.SES";

// The drop files a run may write into C:\DOOR.
const std::vector<std::string> kDropFiles = testing::every_drop_file_name();

// The command lines swept: the two files every -i writes, and -f naming
// every other drop file too.
const std::vector<std::vector<std::string>> kToExitInfoRuns = {
    {"-dC:\\DOOR", "-i"}, {"-dC:\\DOOR", kEveryDropFile, "-i"}};
const std::vector<std::vector<std::string>> kToLastUserRuns = {
    {"-dC:\\DOOR", "-o"}, {"-dC:\\DOOR", kEveryDropFile, "-o"}};

std::string trace_of(const std::vector<std::string>& args) {
  std::string text = "varnex";
  for (const std::string& arg : args) text += " " + arg;
  return text;
}

// A system with the sample caller, MAX.PRM in the current directory and
// the door directory C:\DOOR; with old outputs, every drop file is there
// from an earlier run.
void add_system(RunHarness& h, bool with_old_outputs) {
  testing::add_system(h);
  if (with_old_outputs) {
    for (const std::string& name : kDropFiles) {
      h.files.files["C:\\DOOR\\" + name] =
          testing::bytes_of("old " + name + "\r\n");
    }
    h.files.files["C:\\DOOR\\EXITINFO.BBS"] = Bytes(1493, 0x11);
  }
}

// The drop file of C:\DOOR that an operation names, or "".
std::string drop_file_of(const std::string& operation) {
  for (const std::string& name : kDropFiles) {
    const std::string path = "C:\\DOOR\\" + name;
    // The file itself or its temporary file (path.~N).
    if (operation.find(path) != std::string::npos) return name;
  }
  return "";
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
  if (operation.find(kSession) != std::string::npos) {
    // The session file is read before the record and written after the
    // last drop file, whose line is shown; no line names the session.
    if (operation == std::string("open ") + kSession ||
        operation == std::string("read ") + kSession ||
        operation == std::string("close ") + kSession) {
      return {std::string("Error opening ") + kSession + "\n" + kInjected, 1,
              "Storing File Data"};
    }
    return {
        std::string("Error: Unable to create ") + kSession + "!\n" + kInjected,
        255, "VARNEX.SES"};
  }
  const std::string drop_file = drop_file_of(operation);
  const std::string path = "C:\\DOOR\\" + drop_file;
  if (drop_file == "EXITINFO.BBS") {
    return {"ERROR: Unable to create " + path + "!\n" + kInjected +
                "Aborting....\n",
            1, "Successfully create " + path};
  }
  // DORINFO1.DEF and the files of -f.
  return {"Error: Unable to create " + path + "!\n" + kInjected, 255,
          "Successfully create " + path};
}

// The lock file of C:\DOOR, looked at by a run whose session is not its own.
constexpr char kSessionLock[] = "C:\\DOOR\\VARNEX.LCK";

// The failure an -o run reports when `operation` fails; `after_record`:
// the operation comes after the record's write.
Expected expected_for_last_user_run(const std::string& operation,
                                    bool after_record) {
  if (operation.find("MAX.PRM") != std::string::npos) {
    return {std::string("Error: Unable to open MAX.PRM\n") + kInjected, 255,
            "Updating File Data"};
  }
  if (operation.starts_with("remove ")) {
    return {"Error: Unable to remove " + operation.substr(7) + "\n" + kInjected,
            1, ""};
  }
  if (operation.find(kSessionLock) != std::string::npos) {
    return {std::string("Error opening ") + kSessionLock + "\n" + kInjected, 1,
            "Updating File Data"};
  }
  if (operation.find(kSession) != std::string::npos) {
    if (operation == std::string("open ") + kSession ||
        operation == std::string("read ") + kSession ||
        operation == std::string("close ") + kSession) {
      return {std::string("Error opening ") + kSession + "\n" + kInjected, 1,
              "Updating File Data"};
    }
    // Marked before the record is written, and after it when files stay.
    if (after_record) {
      return {std::string("Error: Unable to create ") + kSession + "!\n" +
                  kInjected +
                  "  the record is written: the next -o ends the session\n",
              1, ""};
    }
    return {std::string("Error: Unable to create ") + kSession + "!\n" +
                kInjected +
                "  nothing was carried back: run -o again once this is "
                "mended\n",
            1, "Successfully updated"};
  }
  const std::string drop_file = drop_file_of(operation);
  if (!drop_file.empty()) {
    return {"Error opening C:\\DOOR\\" + drop_file + "\n" + kInjected, 1,
            drop_file == "EXITINFO.BBS" ? "Updating File Data"
                                        : "Successfully updated"};
  }
  return {std::string("Error opening C:\\MAX\\LASTUSER.BBS\n") + kInjected, 1,
          "Successfully updated"};
}

TEST(FaultInjection, EveryOperationOfAToExitInfoRun) {
  for (const std::vector<std::string>& args : kToExitInfoRuns) {
    for (const bool with_old_outputs : {true, false}) {
      SCOPED_TRACE(trace_of(args) + (with_old_outputs ? ", old outputs present"
                                                      : ", no old outputs"));
      RunHarness clean;
      add_system(clean, with_old_outputs);
      ASSERT_EQ(clean.run(args), 0);
      int faults = 0;
      for (std::size_t k = 1; k <= clean.files.log.size(); ++k) {
        const std::string& operation = clean.files.log[k - 1];
        SCOPED_TRACE("operation " + std::to_string(k) + ": " + operation);
        const Expected expected = expected_for_exit_info_run(operation);
        RunHarness h;
        add_system(h, with_old_outputs);
        h.files.fail_at = static_cast<int>(k);
        // A drop file committed into place before the failure stays: the
        // run reports only the failure of the file it was writing.
        auto expected_files = h.files.files;
        for (std::size_t i = 0; i + 1 < k; ++i) {
          const std::string destination =
              testing::commit_destination(clean.files.log[i]);
          if (!destination.empty()) {
            expected_files[destination] = clean.files.files.at(destination);
          }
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
      std::printf("faults injected into %s (%s): %d\n", trace_of(args).c_str(),
                  with_old_outputs ? "old outputs present" : "no old outputs",
                  faults);
    }
  }
}

// Every file operation of an -o run, failed in turn: the run reports the
// failure of its step, and either wrote the door's changes or left the
// record as it was. Then -o runs twice more without a fault: the record
// and the drop directory end as a run without the fault leaves them, the
// door's changes in the record once.
TEST(FaultInjection, EveryOperationOfAToLastUserRun) {
  std::vector<std::vector<std::string>> runs = kToLastUserRuns;
  runs.push_back({"-dC:\\DOOR", kEveryDropFile, "-k", "-o"});
  for (const std::vector<std::string>& args : runs) {
    SCOPED_TRACE(trace_of(args));
    RunHarness prepare;
    add_system(prepare, false);
    std::vector<std::string> to_exit_info = {args[0], "-i"};
    if (args.size() > 2) to_exit_info.insert(to_exit_info.begin() + 1, args[1]);
    ASSERT_EQ(prepare.run(to_exit_info), 0);
    // A door that changed the level and the minutes.
    prepare.files.files["C:\\DOOR\\EXITINFO.BBS"][373] = 80;
    prepare.files.files["C:\\DOOR\\EXITINFO.BBS"][387] = 99;

    RunHarness clean;
    clean.files = prepare.files;
    clean.files.log.clear();
    clean.files.operations = 0;
    ASSERT_EQ(clean.run(args), 0);
    ASSERT_NE(clean.files.files.at(kLastUser),
              prepare.files.files.at(kLastUser));
    const std::vector<std::string> operations = clean.files.log;
    const auto record_commit = std::find_if(
        operations.begin(), operations.end(), [](const std::string& operation) {
          return operation.starts_with(std::string("commit ") + kLastUser);
        });
    ASSERT_NE(record_commit, operations.end());
    const std::size_t record_written =
        static_cast<std::size_t>(record_commit - operations.begin()) + 1;
    int faults = 0;
    for (std::size_t k = 1; k <= operations.size(); ++k) {
      const std::string& operation = operations[k - 1];
      SCOPED_TRACE("operation " + std::to_string(k) + ": " + operation);
      RunHarness h;
      h.files = prepare.files;
      h.files.log.clear();
      h.files.operations = 0;
      h.files.fail_at = static_cast<int>(k);
      const Expected expected =
          expected_for_last_user_run(operation, k > record_written);
      EXPECT_EQ(h.run(args), expected.status);
      EXPECT_EQ(h.err.text(), expected.err);
      EXPECT_TRUE(clean.out.text().starts_with(h.out.text()));
      if (!expected.success_line.empty()) {
        EXPECT_EQ(h.out.text().find(expected.success_line), std::string::npos);
      }
      EXPECT_EQ(h.files.open_handles(), 0u);
      // The record holds the door's changes, or is as it was.
      const Bytes& record = h.files.files.at(kLastUser);
      EXPECT_EQ(record == clean.files.files.at(kLastUser), k > record_written);
      if (k <= record_written) {
        EXPECT_EQ(record, prepare.files.files.at(kLastUser));
      }
      // Once mended: the same end as the run without a fault.
      h.files.fail_at = 0;
      h.run(args);
      h.run(args);
      EXPECT_EQ(h.files.files.at(kLastUser), clean.files.files.at(kLastUser));
      EXPECT_TRUE(h.files.files == clean.files.files);
      ++faults;
    }
    std::printf("faults injected into %s: %d\n", trace_of(args).c_str(),
                faults);
  }
}

// Every file operation of a -r run, failed in turn: a failure of its -i
// stops the run before the door, as that -i's own would; one of its -o
// is -o's, after the door ran.
TEST(FaultInjection, EveryOperationOfARunDoorRun) {
  // A door that does nothing, found as each host finds a program.
#ifdef _WIN32
  const std::vector<std::string> args = {"-dC:\\DOOR", "-r", "--",
                                         "cmd.exe",    "/c", "exit 0"};
#else
  const std::vector<std::string> args = {"-dC:\\DOOR", "-r", "--", "/bin/true"};
#endif
  RunHarness clean;
  add_system(clean, false);
  ASSERT_EQ(clean.run(args), 0) << clean.err.text();
  const std::string door_line = "Door ended with status 0";
  ASSERT_NE(clean.out.text().find(door_line), std::string::npos);
  // The operations of its -i come before the door's line, the rest after.
  RunHarness to_exit_info;
  add_system(to_exit_info, false);
  ASSERT_EQ(to_exit_info.run({"-dC:\\DOOR", "-i"}), 0);
  const std::size_t exit_info_operations = to_exit_info.files.log.size();
  const std::vector<std::string>& operations = clean.files.log;
  const std::size_t record_written = static_cast<std::size_t>(
      std::find_if(operations.begin(), operations.end(),
                   [](const std::string& operation) {
                     return operation.starts_with(std::string("commit ") +
                                                  kLastUser);
                   }) -
      operations.begin() + 1);
  int faults = 0;
  for (std::size_t k = 1; k <= clean.files.log.size(); ++k) {
    const std::string& operation = clean.files.log[k - 1];
    SCOPED_TRACE("operation " + std::to_string(k) + ": " + operation);
    RunHarness h;
    add_system(h, false);
    h.files.fail_at = static_cast<int>(k);
    const int status = h.run(args);
    const bool before_door = k <= exit_info_operations;
    EXPECT_EQ(h.out.text().find(door_line) == std::string::npos, before_door);
    if (before_door) {
      const Expected expected = expected_for_exit_info_run(operation);
      EXPECT_EQ(status, expected.status);
      EXPECT_EQ(h.err.text(), expected.err);
    } else {
      const Expected expected =
          expected_for_last_user_run(operation, k > record_written);
      EXPECT_EQ(status, expected.status);
      EXPECT_EQ(h.err.text(), expected.err);
    }
    EXPECT_EQ(h.files.open_handles(), 0u);
    // A fault in the way back leaves what a later -o finishes or carries:
    // the record ends with the door's changes once, or, when the fault
    // came before the door, untouched.
    h.files.fail_at = 0;
    h.run({"-dC:\\DOOR", "-o"});
    h.run({"-dC:\\DOOR", "-o"});
    if (!before_door) {
      EXPECT_EQ(h.files.files.at(kLastUser), clean.files.files.at(kLastUser));
      EXPECT_TRUE(h.files.files == clean.files.files);
    }
    ++faults;
  }
  std::printf("faults injected into -r: %d\n", faults);
}

// Every append of the log (-l), failed in turn: the run warns once, writes
// no more to the log, and does all else as it would without one.
TEST(FaultInjection, EveryAppendOfTheLog) {
  constexpr char kLog[] = "C:\\NODE.LOG";
  for (const char* direction : {"-i", "-o"}) {
    SCOPED_TRACE(direction);
    RunHarness prepare;
    add_system(prepare, false);
    prepare.files.directories.insert("C:");
    if (direction == std::string("-o")) {
      ASSERT_EQ(prepare.run({"-dC:\\DOOR", "-i"}), 0);
      prepare.files.log.clear();
      prepare.files.operations = 0;
    }
    const std::vector<std::string> args = {"-q", "-dC:\\DOOR",
                                           std::string("-l") + kLog, direction};
    RunHarness clean;
    clean.files = prepare.files;
    ASSERT_EQ(clean.run(args), 0);
    const Bytes& logged = clean.files.files.at(kLog);
    const std::string lines(logged.begin(), logged.end());
    ASSERT_TRUE(lines.ends_with(std::string("VNX00 End, status 0") +
                                std::string(kHostLineEnd)))
        << lines;
    int faults = 0;
    for (std::size_t k = 1; k <= clean.files.log.size(); ++k) {
      const std::string& operation = clean.files.log[k - 1];
      if (operation != std::string("append ") + kLog) continue;
      SCOPED_TRACE("operation " + std::to_string(k));
      RunHarness h;
      h.files = prepare.files;
      h.files.fail_at = static_cast<int>(k);
      EXPECT_EQ(h.run(args), 0);
      EXPECT_EQ(h.err.text(), std::string("Warning: Unable to write ") + kLog +
                                  "\n" + kInjected);
      // The lines before the failed one, and none after it.
      const std::size_t appended = static_cast<std::size_t>(std::count(
          clean.files.log.begin(),
          clean.files.log.begin() + static_cast<std::ptrdiff_t>(k - 1),
          std::string("append ") + kLog));
      std::size_t end = 0;
      for (std::size_t i = 0; i < appended; ++i)
        end = lines.find('\n', end) + 1;
      auto expected_files = clean.files.files;
      expected_files[kLog] = testing::bytes_of(lines.substr(0, end));
      if (appended == 0) expected_files.erase(kLog);
      EXPECT_EQ(h.files.files.size(), expected_files.size());
      EXPECT_TRUE(h.files.files == expected_files);
      ++faults;
    }
    EXPECT_GE(faults, 3);
  }
}

}  // namespace
}  // namespace varnex
