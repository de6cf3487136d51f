// -e through the built program: what it says of the paths, the record and
// the drop directory, that it writes nothing, and that it fails where -i
// would fail, with -i's message and status.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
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

// Runs the built program with -e on a sample system laid out in a scratch directory and checks its
// exit status, standard error and standard output against fixed text. SetUp lays the system out
// before each test, and the tests then bend it by adding strays, sessions, broken records or tight
// permissions. Where a test must show that -e wrote nothing, it takes tree() once the arranging is
// done and again after the run, and the two lists must be equal. Several tests also run -i on the
// same system, so that what -e reports can be held against what -i does; such a run comes after
// the tree comparison, since -i writes.
class ExamineEndToEnd : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    // The base class has to set up first, because the layout goes into the scratch directory that
    // the base provides.
    lay_out_sample_system();
  }

  // Every file and directory under the scratch directory with its bytes
  // and time of change: what a run that writes nothing leaves as it was.
  std::vector<std::string> tree() {
    std::vector<std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(dir_)) {
      std::string line = entry.path().string();
      if (entry.is_regular_file()) {
        // read() is given a path relative to the scratch directory, while the iterator yields
        // paths that start with dir_.
        line += " " + read(fs::relative(entry.path(), dir_).string());
      }
      struct stat info {};
      ::lstat(entry.path().c_str(), &info);
      // Adding or removing a name changes the time of the directory that holds it, so even a file
      // created and deleted again during the run shows up here. The mode catches a change of
      // permissions that leaves the bytes alone. The access time is left out, as merely reading a
      // file may move it.
      line += " " + std::to_string(info.st_mtim.tv_nsec) + " " +
              std::to_string(info.st_mode);
      found.push_back(line);
    }
    // The iterator promises no order, so two walks of an unchanged tree could list it differently;
    // sorting makes the lists comparable.
    std::sort(found.begin(), found.end());
    return found;
  }
};

// The sample caller's record lines: Maximus 2.
const char kSampleRecord[] =
    "Record: Maximus 2, 240 bytes\n"
    "Name: Anna Maria Lindqvist\n"
    "Alias: Nightjar\n"
    "Location: Sundsvall, Vasternorrland\n"
    "Security level: 60 - FAVORED\n"
    "Minutes left: 47\n"
    "Minutes on line: 13\n"
    "Calls: 1234\n"
    "Kilobytes today: 350\n"
    "Kilobytes uploaded: 2048\n"
    "Kilobytes downloaded: 70000\n"
    "Files uploaded: not kept\n"
    "Files downloaded: not kept\n"
    "Video mode: ANSI\n"
    "Screen width: 80\n"
    "Screen length: 24\n"
    "Last call: 03/15/93 14:05\n"
    "Birth date: not known\n"
    "Password: yes\n";

// The whole output is compared here, which fixes the order of the lines: paths, record, drop
// directory, session, strays. The names given to -f stand between EXITINFO.BBS and DORINFO1.DEF,
// which are listed without being asked for.
TEST_F(ExamineEndToEnd, TheSampleSystemWithNothingWritten) {
  const std::vector<std::string> before = tree();
  const ProcessResult result = varnex({"-e", "-ddoor", "-fDOOR.SYS,chain.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.out, std::string("MAX.PRM: MAX.PRM\n"
                                    "System directory: max/\n"
                                    "Last-user file: max/LASTUSER.BBS\n"
                                    "Drop directory: door/\n"
                                    "Drop file: door/EXITINFO.BBS\n"
                                    "Drop file: door/DOOR.SYS\n"
                                    "Drop file: door/chain.txt\n"
                                    "Drop file: door/DORINFO1.DEF\n") +
                            kSampleRecord +
                            "Drop directory exists: yes\n"
                            "Drop directory writable: yes\n"
                            "Door session: none\n"
                            "Stray drop files: none\n");
  // This must come before the -i run below, which creates the drop files.
  EXPECT_EQ(tree(), before);
  // -i runs where -e said it would.
  EXPECT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS,chain.txt"}).status, 0);
}

// With -n3 the record is read from LASTUS03.BBS, the task number padded to two digits. Without -d
// the drop directory is shown as "." and the drop files carry no directory prefix. The capital -E
// is taken like -e.
TEST_F(ExamineEndToEnd, AMaximus3RecordWithItsLevelAndFiles) {
  write("max/LASTUS03.BBS", file_bytes(sample_maximus3_caller()));
  const ProcessResult result = varnex({"-E", "-n3"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::string out = result.out;
  EXPECT_TRUE(
      out.starts_with("MAX.PRM: MAX.PRM\n"
                      "System directory: max/\n"
                      "Last-user file: max/LASTUS03.BBS\n"
                      "Drop directory: .\n"
                      "Drop file: EXITINFO.BBS\n"
                      "Drop file: DORINFO1.DEF\n"
                      "Record: Maximus 3, 460 bytes\n"))
      << out;
  // The newline on both sides makes each entry match a whole line: "Files uploaded: 12" would
  // otherwise also be found in "Files uploaded: 123".
  for (const char* line :
       {"\nSecurity level: 55 - PRIVIL\n", "\nFiles uploaded: 12\n",
        "\nFiles downloaded: 34\n", "\nBirth date: 1970-06-15\n",
        "\nPassword: yes\n", "\nStray drop files: none\n"}) {
    EXPECT_NE(out.find(line), std::string::npos) << line << out;
  }
}

// Drop files of an earlier run that no session names are strays: named,
// and left as they are; -i would replace them.
TEST_F(ExamineEndToEnd, StrayDropFilesAreNamed) {
  // An assertion, not an expectation, because the strays looked for below are the files this run
  // leaves behind.
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-fDOOR.SYS"}).status, 0);
  // No session names them any more.
  fs::remove(dir_ / "door/VARNEX.SES");
  write("door/CHAIN.TXT", "another run's\r\n");
  const std::vector<std::string> before = tree();
  const ProcessResult result =
      varnex({"-e", "-ddoor", "-fCHAIN.TXT", "-fDOOR.SYS"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // CHAIN.TXT is asked for before DOOR.SYS, yet DOOR.SYS is reported first: the list does not
  // follow the order of the -f options.
  EXPECT_TRUE(
      result.out.ends_with("Drop directory exists: yes\n"
                           "Drop directory writable: yes\n"
                           "Door session: none\n"
                           "Stray drop file: door/EXITINFO.BBS\n"
                           "Stray drop file: door/DOOR.SYS\n"
                           "Stray drop file: door/CHAIN.TXT\n"
                           "Stray drop file: door/DORINFO1.DEF\n"))
      << result.out;
  EXPECT_EQ(tree(), before);
}

// A live session is told (whose, which task, since when), and the files it
// names are no strays; -i's warning about a session never carried back is
// given as -i would give it.
TEST_F(ExamineEndToEnd, ALiveSessionIsToldAndItsFilesAreNoStrays) {
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(maximus3 ? "Maximus 3" : "Maximus 2");
    lay_out_sample_system();
    write("max/LASTUS03.BBS",
          file_bytes(maximus3 ? sample_maximus3_caller() : sample_caller()));
    // The session is opened for task 3, so the -e run below with -n3 meets its own node's session,
    // which earns a warning and still status 0.
    ASSERT_EQ(varnex({"-q", "-i", "-n3", "-ddoor", "-fDOOR.SYS"}).status, 0);
    write("door/CHAIN.TXT", "another run's\r\n");
    const std::vector<std::string> before = tree();
    const ProcessResult result =
        varnex({"-e", "-n3", "-ddoor", "-fCHAIN.TXT", "-fDOOR.SYS"});
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.starts_with(
        "Warning: door/VARNEX.SES held a door session from "))
        << result.err;
    // The time varies from run to run, so only its shape is checked. The stray line must follow
    // the session line directly and end the output; that shows EXITINFO.BBS, DOOR.SYS and
    // DORINFO1.DEF, which the session names, are not listed.
    const std::regex lines(
        "Door session: Anna Maria Lindqvist, task 3, since "
        "20[0-9][0-9]-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n"
        "Stray drop file: door/CHAIN.TXT\n$");
    EXPECT_TRUE(std::regex_search(result.out, lines)) << result.out;
    EXPECT_EQ(tree(), before);
    // Another node's session stops -e as it stops -i.
    const ProcessResult other = varnex({"-e", "-n4", "-ddoor"});
    EXPECT_EQ(other.status, 1);
    EXPECT_EQ(other.err,
              "Error: door/VARNEX.SES holds the door session of task 3\n"
              "  give every node its own drop directory\n");
  }
}

// Where -i would fail, -e fails with -i's message and status, after the
// lines it could tell; it writes nothing.
TEST_F(ExamineEndToEnd, FailsWhereToExitInfoWouldFail) {
  static const struct {
    const char* what;
    // A plain function pointer, so the lambdas below can capture nothing and are handed the
    // scratch directory instead.
    void (*arrange)(const fs::path& dir);
    // The options without the mode, which the loop puts in front: first -e, then -i.
    std::vector<std::string> args;
    const char* err;
    int status;
    // How far the output gets depends on the failure. An unreadable record ends it after the drop
    // file lines, while a missing drop directory still lets the record, session and stray lines
    // through and only drops the "writable" line.
    const char* out_ends;  // the last lines of standard output
  } cases[] = {
      {"a missing drop directory",
       [](const fs::path&) {},
       {"-dnode1"},
       "ERROR: Unable to create node1/EXITINFO.BBS!\n"
       "  No such file or directory\nAborting....\n",
       1,
       "Password: yes\nDrop directory exists: no\nDoor session: none\n"
       "Stray drop files: none\n"},
      {"a directory where a drop file goes",
       [](const fs::path& dir) { fs::create_directory(dir / "door/DOOR.SYS"); },
       {"-ddoor", "-fDOOR.SYS"},
       "Error: Unable to create door/DOOR.SYS!\n  Is a directory\n",
       255,
       "Drop directory writable: yes\nDoor session: none\n"
       "Stray drop files: none\n"},
      {"a drop file with another hard link",
       [](const fs::path& dir) {
         // The stream is a temporary that is closed at the end of this statement, so the bytes are
         // in the file before it gets its second name. Both names then share one file, and writing
         // through DOOR.SYS would change "saved" too.
         std::ofstream(dir / "door/DOOR.SYS") << "old\r\n";
         fs::create_hard_link(dir / "door/DOOR.SYS", dir / "saved");
       },
       {"-ddoor", "-fDOOR.SYS"},
       "Error: Unable to create door/DOOR.SYS!\n  has other hard links\n",
       255,
       "Door session: none\nStray drop files: none\n"},
      // The record's place holds a directory: the record cannot be read.
      {"a broken record",
       [](const fs::path& dir) {
         // The file has to go first, as a directory cannot be created under a name that a file
         // holds.
         fs::remove(dir / "max/LASTUSER.BBS");
         fs::create_directory(dir / "max/LASTUSER.BBS");
       },
       {"-ddoor"},
       "Error opening max/LASTUSER.BBS\n  Is a directory\n",
       1,
       "Drop file: door/DORINFO1.DEF\n"},
      {"no record for the task",
       [](const fs::path&) {},
       {"-ddoor", "-n7"},
       "Error opening max/LASTUS07.BBS\n  No such file or directory\n",
       1,
       "Drop file: door/DORINFO1.DEF\n"},
      {"no MAX.PRM",
       [](const fs::path&) {},
       {"-pNONE.PRM"},
       "Error: Unable to open NONE.PRM\n  No such file or directory\n",
       255,
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // One case puts a directory at door/DOOR.SYS and the next writes a file there, so every case
    // needs the system laid out afresh.
    lay_out_sample_system();
    c.arrange(dir_);
    // Taken after arrange, so that the case's own changes do not count as writes by -e.
    const std::vector<std::string> before = tree();
    std::vector<std::string> args = {"-e"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ProcessResult examined = varnex(args);
    EXPECT_EQ(examined.status, c.status);
    EXPECT_EQ(examined.err, c.err);
    EXPECT_TRUE(examined.out.ends_with(c.out_ends)) << examined.out;
    EXPECT_EQ(tree(), before);
    // -i says the same.
    args[0] = "-i";
    // The second run meets the same arrangement as the first, because -e has just been shown to
    // leave the tree as it was.
    const ProcessResult written = varnex(args);
    EXPECT_EQ(written.status, c.status);
    EXPECT_EQ(written.err, c.err);
  }
}

// A drop directory the running user may not add a name to.
TEST_F(ExamineEndToEnd, ADropDirectoryThatCannotBeWritten) {
  // Permission bits do not hold root back, so the program must run as another user, and changing
  // to one takes root.
  if (::geteuid() != 0) GTEST_SKIP() << "running as nobody needs root";
  // Execute permission on the directory is what lets the other user reach LASTUSER.BBS inside it;
  // read permission on the file alone would not do.
  fs::permissions(dir_ / "max", fs::perms::others_read | fs::perms::others_exec,
                  fs::perm_options::add);
  fs::permissions(dir_ / "max/LASTUSER.BBS", fs::perms::others_read,
                  fs::perm_options::add);
  fs::permissions(dir_ / "MAX.PRM", fs::perms::others_read,
                  fs::perm_options::add);
  // Without perm_options::add this replaces the mode instead of adding to it. The result is 0755:
  // others may list and enter the directory but not create a name in it.
  fs::permissions(dir_ / "door", fs::perms::owner_all | fs::perms::group_read |
                                     fs::perms::group_exec |
                                     fs::perms::others_read |
                                     fs::perms::others_exec);
  ProcessOptions nobody;
  nobody.as_unprivileged_user = true;
  const ProcessResult result = varnex({"-e", "-ddoor"}, nobody);
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ERROR: Unable to create door/EXITINFO.BBS!\n"
            "  Permission denied\nAborting....\n");
  EXPECT_TRUE(
      result.out.ends_with("Drop directory exists: yes\n"
                           "Drop directory writable: no\n"
                           "Door session: none\n"
                           "Stray drop files: none\n"))
      << result.out;
  // Finding out whether the directory is writable must leave no trial file behind.
  EXPECT_EQ(entries("door"), std::vector<std::string>{});
}

// The command lines -e refuses, and the mode messages.
TEST_F(ExamineEndToEnd, ModesAndOptionsThatDoNotGoWithIt) {
  // The pairs are given in both orders, with "/" as well as "-" and in both cases, since none of
  // this may change the answer. Only -i with -o has a message of its own; the pairs with -e share
  // the longer one.
  static const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-e", "-i"},
       "Error: You cannot specify more than one of -i, -o, -r and -e in the "
       "same run!\n"},
      {{"-o", "/E"},
       "Error: You cannot specify more than one of -i, -o, -r and -e in the "
       "same run!\n"},
      {{"-i", "-o"},
       "Error: You cannot specify both -i and -o in the same run!\n"},
      {{"-e", "-k"}, "Error: -k does not go with -e\n"},
      {{"-K", "-e"}, "Error: -k does not go with -e\n"},
      {{"-q"},
       "You must specify one of -i, -o, -r or -e.\n"
       "For additional help, use Varnex /?\n"},
  };
  for (const auto& c : cases) {
    // Names the case by its first and last argument; the single "-q" therefore shows as "-q -q".
    SCOPED_TRACE(c.args[0] + " " + c.args.back());
    const ProcessResult result = varnex(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    // The command line is refused before any of the examination is printed.
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace
}  // namespace varnex
