// Runs of the built varnex-sample: the files it writes and where, the
// record the program then finds with -n, and its failures, each naming the
// path and the reason.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "sample_system.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;

// Runs the built tool inside the scratch directory dir_, so the relative paths in a test's
// arguments, in the messages and in the checks all start from the same place.
class SampleTool : public testing::ProgramTest {
 protected:
  // Options come by value because the directory is overwritten here; a directory set by the
  // calling test has no effect. Tests pass just the arguments, and the program's own path is put
  // in front of them.
  ProcessResult sample(std::vector<std::string> args,
                       ProcessOptions options = {}) {
    std::string binary = VARNEX_SAMPLE_BINARY;
    if (options.as_unprivileged_user) {
      // The build may sit where only its owner can enter.
      binary = (dir_ / "varnex-sample").string();
      fs::copy_file(VARNEX_SAMPLE_BINARY, binary,
                    fs::copy_options::overwrite_existing);
    }
    args.insert(args.begin(), binary);
    options.directory = dir_.string();
    ProcessResult result = testing::run_process(args, options);
    // The copy goes away after the run, so that entries() lists what the tool wrote and not the
    // tool.
    if (options.as_unprivileged_user) fs::remove(binary);
    return result;
  }
};

// The iterator constructor keeps zero bytes, which a C-string constructor would take as the end;
// records are full of them.
std::string text_of(const std::vector<std::uint8_t>& bytes) {
  return std::string(bytes.begin(), bytes.end());
}

// The task becomes two hexadecimal digits in the record's name: 10 gives 0A and 254 gives FE,
// while task 0 and no task both give LASTUSER.BBS. With a second directory the record goes there
// instead of beside the configuration, and backslashes in it separate directories.
TEST_F(SampleTool, WritesTheRecordOfTheTaskWhereMaxPrmSaysAndMakesTheDirs) {
  static const struct {
    std::vector<std::string> args;
    const char* prm;     // below the scratch directory
    const char* record;  // likewise
    std::size_t record_size;
  } cases[] = {
      {{"sys"}, "sys/MAX.PRM", "sys/LASTUSER.BBS", 240},
      {{"--task", "0", "sys"}, "sys/MAX.PRM", "sys/LASTUSER.BBS", 240},
      {{"--task", "3", "sys"}, "sys/MAX.PRM", "sys/LASTUS03.BBS", 240},
      {{"--task", "10", "a/b", "c\\d\\"},
       "a/b/MAX.PRM",
       "c/d/LASTUS0A.BBS",
       240},
      {{"--task", "254", "sys"}, "sys/MAX.PRM", "sys/LASTUSFE.BBS", 240},
      // Maximus 3 on Linux names its files in lower case.
      {{"--maximus3", "--task", "10", "m"}, "m/max.prm", "m/lastus0a.bbs", 460},
      {{"--task", "26", "--maximus3", "m", "m/system"},
       "m/max.prm",
       "m/system/lastus1a.bbs",
       460},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    // Starting empty keeps a file of the case before from passing for this one's, and makes the
    // tool create the directories itself.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    const ProcessResult result = sample(c.args);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, std::string("Sample system written: ") + c.prm +
                              " and " + c.record + "\n");
    EXPECT_TRUE(fs::is_regular_file(dir_ / c.prm));
    EXPECT_EQ(read(c.record).size(), c.record_size);
  }
}

TEST_F(SampleTool, TheProgramFindsTheRecordOfTheTaskAndTheCallerNamed) {
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(maximus3 ? "Maximus 3" : "Maximus 2");
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "door");
    // The configuration goes to the scratch directory itself and the record to max, so varnex has
    // to follow the system path in the configuration to find the caller.
    std::vector<std::string> args = {"--task", "10", "--caller",
                                     "Bo Ek",  ".",  "max"};
    if (maximus3) args.insert(args.begin(), "--maximus3");
    ASSERT_EQ(sample(args).status, 0);
    // The task must match the 10 given to the sample tool, or varnex would look for another record
    // name.
    const ProcessResult run =
        varnex({"-n10", maximus3 ? "-pmax.prm" : "-pMAX.PRM", "-ddoor", "-i"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Storing File Data for Bo Ek\n"), std::string::npos)
        << run.out;
    // Task 10's drop file: DORINFO1.DEF line 7 and 8 split the name.
    EXPECT_NE(read("door/DORINFO1.DEF").find("\r\nBo\r\nEk\r\n"),
              std::string::npos);
  }
}

TEST_F(SampleTool, TheCallerNamedFillsTheNameFieldAndNothingElse) {
  // The user name: offset 0, 36 bytes, zero-terminated.
  static const struct {
    // The last name has 35 characters, the longest that leaves room for the closing zero in 36
    // bytes.
    const char* name;
  } cases[] = {{"Bo Ek"}, {""}, {"Abcdefghij Klmnopqrstu Vwxyz 123456"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(sample({"--caller", c.name, "."}).status, 0);
    std::string expected = text_of(file_bytes(sample_caller()));
    // The field is zeroed before the name goes in, or the end of a longer sample name would show
    // behind a short one. Both replacements keep the length, so later offsets stay put.
    expected.replace(0, 36, std::string(36, '\0'));
    expected.replace(0, std::string(c.name).size(), c.name);
    EXPECT_EQ(read("LASTUSER.BBS"), expected);
  }
}

// A bad command line exits with 2, a failure on disk with 1. Task numbers are plain decimal: a
// sign, a 0x prefix and an empty value are refused like 255, the first number out of range.
TEST_F(SampleTool, RefusesABadCommandLineWithItsReasonAndTheUsage) {
  static const struct {
    std::vector<std::string> args;
    const char* first_line;
  } cases[] = {
      {{}, "give DIR, and SYSTEM-PATH if it is not DIR"},
      {{"a", "b", "c"}, "give DIR, and SYSTEM-PATH if it is not DIR"},
      {{"--task", "255", "."},
       "the task is a number from 0 to 254, not \"255\""},
      {{"--task", "-1", "."}, "the task is a number from 0 to 254, not \"-1\""},
      {{"--task", "0x1", "."},
       "the task is a number from 0 to 254, not \"0x1\""},
      {{"--task", "", "."}, "the task is a number from 0 to 254, not \"\""},
      {{".", "--task"}, "--task needs a value"},
      {{".", "--caller"}, "--caller needs a value"},
      {{"--caller", "Abcdefghij Klmnopqrstu Vwxyz 1234567", "."},
       "the caller's name has at most 35 characters"},
      {{"--tasks", "3", "."}, "unknown option --tasks"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProcessResult result = sample(c.args);
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(
        result.err.starts_with("varnex-sample: " + std::string(c.first_line) +
                               "\nusage: varnex-sample "))
        << result.err;
    // The scratch directory is still empty, so the refusal came before anything was created.
    EXPECT_EQ(entries(), std::vector<std::string>{});
  }
}

TEST_F(SampleTool, AFailureNamesThePathAndTheReason) {
  write("file", "not a directory");
  ProcessResult result = sample({"file/system"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "varnex-sample: cannot make the directory file/system\n"
            "  No such file or directory\n");
  EXPECT_EQ(result.out, "");

  // A directory in the record's place makes the write fail, while sys itself, already there, is
  // accepted.
  fs::create_directories(dir_ / "sys" / "LASTUSER.BBS");
  result = sample({"sys"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "varnex-sample: cannot write sys/LASTUSER.BBS\n"
            "  Is a directory\n");

  // A directory the user may not write.
  fs::create_directories(dir_ / "locked");
  // The other user needs to pass through the scratch directory to reach the program's copy and
  // locked; the owner keeps full rights so the copy can be made and removed.
  fs::permissions(dir_, fs::perms::owner_all | fs::perms::group_exec |
                            fs::perms::others_exec);
  // Not even its owner may write it; root runs the tool as nobody.
  fs::permissions(dir_ / "locked",
                  fs::perms::owner_read | fs::perms::owner_exec |
                      fs::perms::group_exec | fs::perms::others_exec);
  ProcessOptions unprivileged;
  unprivileged.as_unprivileged_user = true;
  result = sample({"locked"}, unprivileged);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "varnex-sample: cannot write locked/MAX.PRM\n"
            "  Permission denied\n");
}

}  // namespace
}  // namespace varnex
