// Whole runs in one process against files in memory: every message, its
// stream, the exit status and what is left on disk.
#include "steps/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "dropfiles/exit_info.h"
#include "maximus/privilege.h"
#include "sample_system.h"
#include "support/caller_fixture.h"
#include "support/run_harness.h"

namespace varnex {
namespace {

using testing::add_system;
using testing::Bytes;
using testing::RunHarness;
using testing::stamped;

const std::string kUsage =
    "Usage: Varnex <-nTask> <-sPort> <-pPRMFile> <-dDirectory> <-q> "
    "[ -i -o -e ]\n"
    "       Varnex -r [options] -- COMMAND [ARGUMENT...]\n\n"
    "  -n      Task/Node Number to use. Default is 00.\n"
    "  -s      Seial Communications Port.\n"
    "               Default: Uses port defined in MAX.PRM.\n"
    "  -p      Full path and name to Maximus PRM file.\n"
    "               Default is MAX.PRM in current Directory.\n"
    "  -d      Directory to write/read ExitInfo.BBS.\n"
    "               Default is the current directory.\n"
    "  -q      Quiet Mode - Do not display stats to screen.\n"
    "  -i      Convert LastUs##.BBS to ExitInfo.BBS.\n"
    "  -o      Convert ExitInfo.BBS to LastUs##.BBS.\n"
    "  -e      Examine: show the paths, the record and the drop directory\n"
    "               -i would use, and check them; write nothing.\n"
    "  -r      Run a whole door session: -i, COMMAND, then -o.\n"
    "  -f      Also write DOOR.SYS, DOOR32.SYS, CHAIN.TXT, CALLINFO.BBS,\n"
    "               SFDOORS.DAT, TRIBBS.SYS, DOORFILE.SR, PCBOARD.SYS (with\n"
    "               USERS.SYS) or DORINFOx.DEF (x: 1-9, A-Z).\n"
    "               Repeat it, or give a list: -fDOOR.SYS,DOOR32.SYS\n"
    "               A name is written in the case given.\n"
    "               -o reads back what VARNEX.SES names, whatever -f says.\n"
    "  -c      Connection handle for DOOR32.SYS. Default: none (console).\n"
    "  -k      Keep the drop files after -o (or -r). Default: -o removes "
    "them.\n"
    "  -l      Append the run's events to this log file. Default: none.\n"
    "  -t      Door time limit in minutes (-r). Default: time left + 5;\n"
    "               -t0: none.\n"
    "  -w      Directory the door starts in (-r). Default: the current one.\n"
    "\n  *** YOU CANNOT SPECIFY MORE THAN ONE OF -i, -o, -r AND -e! ***"
    "\n\n";

TEST(Run, CommandLineFailures) {
  static const struct {
    std::vector<std::string> args;
    std::string err;
    int status;
  } cases[] = {
      {{}, kUsage, 1},
      {{"i"}, kUsage, 1},
      {{"/?"}, kUsage, 1},
      {{"-h"}, kUsage, 1},
      {{"-n", "300", "-i"},
       "Error: Task/Node Number must be less than 255\n",
       1},
      {{"-x"}, "Command Line Error!\n" + kUsage, 1},
      {{"-i", "-"}, "Command Line Error!\n" + kUsage, 1},
      {{"-i", "-o"},
       "Error: You cannot specify both -i and -o in the same run!\n",
       1},
      {{"-n300", "-i", "-o"},
       "Error: Task/Node Number must be less than 255\n",
       1},
      {{"-i", "-o", "-n300"},
       "Error: You cannot specify both -i and -o in the same run!\n",
       1},
      {{"-n255", "-q"}, "Error: Task/Node Number must be less than 255\n", 1},
      // -r takes its door after "--", and no other mode goes with it.
      {{"-r"}, "Command Line Error!\n" + kUsage, 1},
      {{"-r", "--"}, "Command Line Error!\n" + kUsage, 1},
      {{"-i", "--", "door"}, "Command Line Error!\n" + kUsage, 1},
      {{"-r", "-i", "--", "door"},
       "Error: You cannot specify more than one of -i, -o, -r and -e in the "
       "same run!\n",
       1},
      {{"-o", "-R", "--", "door"},
       "Error: You cannot specify more than one of -i, -o, -r and -e in the "
       "same run!\n",
       1},
      {{"-i", "-t5"}, "Error: -t does not go with -i\n", 1},
      {{"-o", "-wdoors"}, "Error: -w does not go with -o\n", 1},
      {{"-i", "-k"}, "Error: -k does not go with -i\n", 1},
      {{"-r", "-t32768", "--", "door"}, "Error: Bad time limit 32768\n", 1},
      {{"-r", "-t-1", "--", "door"}, "Error: Bad time limit -1\n", 1},
      {{"-r", "-t", "--", "door"}, "Error: Bad time limit \n", 1},
      {{"-r", "-t1.5", "--", "door"}, "Error: Bad time limit 1.5\n", 1},
      {{"-q"},
       "You must specify one of -i, -o, -r or -e.\nFor additional help, use "
       "Varnex "
       "/?\n",
       1},
      {{"-pNONE.PRM", "-i"},
       "Error: Unable to open NONE.PRM\n  No such file or directory\n",
       255},
      {{"-q", "-pC:\\NO\\MAX.PRM", "-o"},
       "Error: Unable to open C:\\NO\\MAX.PRM\n  No such file or directory\n",
       255},
      {{"-p" + std::string(256, 'p'), "-i"},
       "Error: Path too long: " + std::string(256, 'p') + "\n",
       1},
      {{"-d" + std::string(255, 'd'), "-o"},
       "Error: Path too long: " + std::string(255, 'd') + "\\\n",
       1},
      {{"-d" + std::string(244, 'd'), "-i"},
       "Error: Path too long: " + std::string(244, 'd') + "\\EXITINFO.BBS\n",
       1},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const auto& arg : c.args) trace.append(arg.substr(0, 20)).append(" ");
    SCOPED_TRACE(trace);
    RunHarness h;
    add_system(h);
    const auto before = h.files.files;
    EXPECT_EQ(h.run(c.args), c.status);
    EXPECT_EQ(h.err.text(), c.err);
    EXPECT_EQ(h.out.text(), "");
    EXPECT_EQ(h.files.files, before);
    // The banner comes first on every run, before any option is looked at,
    // unless one of the arguments is -q.
    const bool quiet =
        std::find(c.args.begin(), c.args.end(), "-q") != c.args.end();
    ASSERT_EQ(h.console.writes.size(), quiet ? 0u : 2u);
  }
}

// -f and -c are refused with their messages before any file is opened.
TEST(Run, DropFileAndHandleOptionsAreCheckedBeforeAnyFile) {
  const std::string kUnknown = "Error: Unknown drop file ";
  const std::string kHelp = "\nFor additional help, use Varnex /?\n";
  // The name list is split at commas, so "DOOR.SYS," leaves an empty second name, which is refused
  // with nothing after "drop file ". In "door.sys,Notes.txt" the lower-case first name passes and
  // the error quotes the second. An option that follows -f or -c is not taken as its value, hence
  // the empty name and empty handle when -i comes next. 2147483648 is 2 to the power 31, one more
  // than a signed 32-bit integer can hold.
  static const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"-i", "-fNOTES.TXT"}, kUnknown + "NOTES.TXT" + kHelp},
      {{"-o", "-fdoor.sys,Notes.txt"}, kUnknown + "Notes.txt" + kHelp},
      {{"-i", "-f", "notes.txt"}, kUnknown + "notes.txt" + kHelp},
      {{"-i", "-fDOOR.SYS,"}, kUnknown + kHelp},
      {{"-i", "-f"}, kUnknown + kHelp},
      {{"-f", "-i"}, kUnknown + kHelp},
      {{"-q", "-i", "-fX"}, kUnknown + "X" + kHelp},
      {{"-i", "-c-1"}, "Error: Bad connection handle -1\n"},
      {{"-i", "-c2147483648"}, "Error: Bad connection handle 2147483648\n"},
      {{"-o", "-cabc"}, "Error: Bad connection handle abc\n"},
      {{"-i", "-c"}, "Error: Bad connection handle \n"},
      {{"-c", "-i"}, "Error: Bad connection handle \n"},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace.append(arg).append(" ");
    SCOPED_TRACE(trace);
    RunHarness h;
    add_system(h);
    const auto before = h.files.files;
    EXPECT_EQ(h.run(c.args), 1);
    EXPECT_EQ(h.err.text(), c.err);
    EXPECT_EQ(h.out.text(), "");
    EXPECT_EQ(h.files.files, before);
    // This loop comes first so that a failure names the file that was opened; the size check after
    // it is stricter and refuses a logged step of any kind.
    for (const std::string& step : h.files.log) {
      EXPECT_FALSE(step.starts_with("open")) << step;
    }
    EXPECT_EQ(h.files.log.size(), 0u);
  }
}

// The directory of 244 letters is acceptable alone, so the error arises only when the full output
// path is put together. That has to happen before the caller's record is opened.
TEST(Run, PathTooLongIsFoundBeforeAnyRecordFileIsRead) {
  RunHarness h;
  add_system(h);
  EXPECT_EQ(h.run({"-i", "-d" + std::string(244, 'd')}), 1);
  // Only MAX.PRM was read, for the system path that the paths need.
  for (const std::string& step : h.files.log) {
    // The search is for the file name anywhere in the step, so whatever is done with MAX.PRM
    // passes, while a step that names only a last-user file fails.
    EXPECT_NE(step.find("MAX.PRM"), std::string::npos) << step;
  }
}

// A full successful run: -n3 selects LASTUS03.BBS, with the number padded to two digits, and -d
// puts both output files in C:\DOOR.
TEST(Run, ToExitInfoReportsAndWritesBothFiles) {
  RunHarness h;
  add_system(h);
  EXPECT_EQ(h.run({"-n3", "-dC:\\DOOR", "-i"}), 0);
  EXPECT_EQ(h.err.text(), "");
  // Standard output is compared as a whole, which fixes the order of the lines as well as their
  // wording. Each line is stamped separately, and the last one ends in an extra newline.
  EXPECT_EQ(h.out.text(),
            stamped("Storing File Data for Anna Maria Lindqvist\n") +
                stamped("Security Level : 60 - FAVORED\n") +
                stamped("Time Online    : 13\n") +
                stamped("Downloads Today: 350\n") +
                stamped("Uploads        : 2048\n") +
                stamped("Successfully create C:\\DOOR\\EXITINFO.BBS\n") +
                stamped("Successfully create C:\\DOOR\\DORINFO1.DEF\n\n"));
  // The presence check has to come first and stop the test, because the subscript on the next line
  // would itself add an empty entry for a missing file.
  ASSERT_EQ(h.files.files.count("C:\\DOOR\\EXITINFO.BBS"), 1u);
  EXPECT_EQ(h.files.files["C:\\DOOR\\EXITINFO.BBS"].size(), 1493u);
  EXPECT_EQ(h.files.access["C:\\DOOR\\EXITINFO.BBS"],
            NewFileAccess::kOwnerOnly);
  ASSERT_EQ(h.files.files.count("C:\\DOOR\\DORINFO1.DEF"), 1u);
  // A count of zero shows that the run closed what it opened, on the success path here and on the
  // failing paths in ToExitInfoFailures.
  EXPECT_EQ(h.files.open_handles(), 0u);
  // Drop files are written whole but not flushed: after a crash the BBS
  // writes them again.
  for (const std::string& step : h.files.log) {
    EXPECT_FALSE(step.starts_with("flush")) << step;
  }
  // MAX.PRM is read once, for the paths and the caller alike.
  EXPECT_EQ(std::count(h.files.log.begin(), h.files.log.end(), "open MAX.PRM"),
            1);
  // The last-user file is only read.
  const LastUserRecord caller = sample_caller();
  // The expected bytes come from a fresh sample record and not from the harness, so a change made
  // to the stored file during the run cannot hide.
  EXPECT_EQ(h.files.files["C:\\MAX\\LASTUS03.BBS"],
            Bytes(caller.bytes.begin(), caller.bytes.end()));
}

// The level is not a straight multiple of the privilege: 8 gives 90 and 10 gives 100, while -2 and
// 11 both give 0 and differ only in the class name. The values -1 and 9 have no class; the run
// still succeeds and just leaves out the line.
TEST(Run, SecurityLineDependsOnTheClass) {
  static const struct {
    Privilege privilege;
    const char* line;  // nullptr: no security line
  } cases[] = {
      {-2, "Security Level : 0 - TWIT\n"},
      {0, "Security Level : 10 - DISGRACE\n"},
      {1, "Security Level : 20 - LIMITED\n"},
      {2, "Security Level : 30 - NORMAL\n"},
      {3, "Security Level : 40 - WORTHY\n"},
      {4, "Security Level : 50 - PRIVIL\n"},
      {5, "Security Level : 60 - FAVORED\n"},
      {6, "Security Level : 70 - EXTRA\n"},
      {7, "Security Level : 80 - CLERK\n"},
      {8, "Security Level : 90 - ASSTSYSOP\n"},
      {10, "Security Level : 100 - SYSOP\n"},
      {11, "Security Level : 0 - HIDDEN\n"},
      {-1, nullptr},
      {9, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.privilege);
    RunHarness h;
    add_system(h);
    // A reference into the stored file, so the two writes below change what the run will read. It
    // has to be taken after add_system and used before the run. Without -n the caller's file is
    // LASTUSER.BBS.
    Bytes& record = h.files.files["C:\\MAX\\LASTUSER.BBS"];
    record[last_user::kPrivilegeAt] = static_cast<std::uint8_t>(c.privilege);
    // The privilege is stored as two bytes, low byte first, and the high byte carries the sign.
    // For example, -2 becomes FE FF and 10 becomes 0A 00; a zero high byte under FE would read as
    // 254.
    record[last_user::kPrivilegeAt + 1] = c.privilege < 0 ? 0xFF : 0;
    EXPECT_EQ(h.run({"-i"}), 0);
    const std::string& out = h.out.text();
    if (c.line) {
      EXPECT_NE(out.find(stamped(c.line)), std::string::npos) << out;
    } else {
      // The search is for the bare label, so a line with any level or class name at all fails the
      // rows that expect none.
      EXPECT_EQ(out.find("Security Level"), std::string::npos) << out;
    }
  }
}

TEST(Run, QuietWritesTheFilesAndNothingOnStandardOutput) {
  RunHarness h;
  add_system(h);
  EXPECT_EQ(h.run({"-q", "-i"}), 0);
  EXPECT_EQ(h.out.text(), "");
  EXPECT_EQ(h.err.text(), "");
  EXPECT_EQ(h.files.files.count("EXITINFO.BBS"), 1u);
  EXPECT_EQ(h.files.files.count("DORINFO1.DEF"), 1u);
  EXPECT_EQ(h.console.writes.size(), 0u);  // -q leaves out the banner too
}

// The quiet option is looked for across the whole command line before the banner is written, so it
// works in either case, with - or /, and even after an option that will be refused. Only the exact
// option counts: /quiz after -d is a value, and a bare q is no option.
TEST(Run, QuietOptionAnywhereLeavesOutTheBanner) {
  static const struct {
    std::vector<std::string> args;
    bool banner;
  } cases[] = {
      {{"-i"}, true},
      {{"-q", "-i"}, false},
      {{"/Q", "-i"}, false},
      {{"-x", "-q"}, false},  // refused, still no banner
      {{"-n300", "-i", "/q"}, false},
      {{"-d", "/q", "-i"}, false},    // /q is no value: it is the option
      {{"-d", "/quiz", "-i"}, true},  // a directory named /quiz
      {{"q", "-i"}, true},            // a bare word
  };
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string& arg : c.args) trace.append(arg).append(" ");
    SCOPED_TRACE(trace);
    RunHarness h;
    add_system(h);
    // The status is left unchecked on purpose, since the rows mix accepted and refused command
    // lines and only the banner matters here.
    h.run(c.args);
    EXPECT_EQ(h.console.writes.size(), c.banner ? 2u : 0u);
  }
}

// A record -o could not take back is refused before the door would run.
TEST(Run, ShortLastUserFileIsRefusedBeforeAnyWrite) {
  RunHarness h;
  add_system(h);
  h.files.files["C:\\MAX\\LASTUSER.BBS"] = testing::bytes_of("Ann Short");
  const auto before = h.files.files;
  EXPECT_EQ(h.run({"-q", "-i"}), 1);
  EXPECT_EQ(h.err.text(),
            "Error: C:\\MAX\\LASTUSER.BBS is not a complete last-user "
            "record\n");
  EXPECT_EQ(h.files.files, before);
}

// A failing step of an -i run: its message, status, and the files as they
// were, except that EXITINFO.BBS stays when only the door file failed.
TEST(Run, ToExitInfoFailures) {
  static const struct {
    const char* what;
    std::vector<std::string> args;
    // Applied on top of the sample system and the old drop files, to set up the one condition that
    // makes the row fail. A row whose arguments already cause the failure leaves it empty.
    std::function<void(RunHarness&)> arrange;
    std::string err;
    int status;
    // A null pointer means that standard output must be empty, because the run failed before it
    // had a caller to report on.
    const char* last_line;  // the last status line on stdout
    bool exit_info_written;
  } cases[] = {
      {"no last-user file",
       {"-n7", "-i"},
       [](RunHarness&) {},
       "Error opening C:\\MAX\\LASTUS07.BBS\n  No such file or directory\n",
       1,
       nullptr,
       false},
      {"EXITINFO.BBS is a directory",
       {"-i"},
       [](RunHarness& h) { h.files.directories.insert("EXITINFO.BBS"); },
       "ERROR: Unable to create EXITINFO.BBS!\n  Is a directory\n"
       "Aborting....\n",
       1,
       "Uploads        : 2048\n",
       false},
      {"door directory read-only",
       {"-dC:\\DOOR", "-i"},
       [](RunHarness& h) { h.files.read_only_directories.insert("C:\\DOOR"); },
       "ERROR: Unable to create C:\\DOOR\\EXITINFO.BBS!\n"
       "  Permission denied\nAborting....\n",
       1,
       "Uploads        : 2048\n",
       false},
      {"door directory missing",
       {"-dC:\\NOWHERE", "-i"},
       [](RunHarness&) {},
       "ERROR: Unable to create C:\\NOWHERE\\EXITINFO.BBS!\n"
       "  No such file or directory\nAborting....\n",
       1,
       "Uploads        : 2048\n",
       false},
      {"DORINFO1.DEF is a directory",
       {"-i"},
       [](RunHarness& h) { h.files.directories.insert("DORINFO1.DEF"); },
       "Error: Unable to create DORINFO1.DEF!\n  Is a directory\n",
       255,
       "Successfully create EXITINFO.BBS\n",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    add_system(h);
    // Old contents are put in place so that a failed write shows: if the target were emptied or
    // replaced before the failure, the comparison at the end would differ.
    h.files.files["EXITINFO.BBS"] = testing::bytes_of("old exit info");
    h.files.files["DORINFO1.DEF"] = testing::bytes_of("old door info");
    h.files.files["C:\\DOOR\\EXITINFO.BBS"] = testing::bytes_of("old");
    c.arrange(h);
    // The snapshot has to follow arrange, so that the row's own changes are not mistaken for
    // changes made by the run.
    const auto before = h.files.files;
    EXPECT_EQ(h.run(c.args), c.status);
    EXPECT_EQ(h.err.text(), c.err);
    const std::string& out = h.out.text();
    if (c.last_line) {
      EXPECT_TRUE(out.ends_with(stamped(c.last_line))) << out;
    } else {
      EXPECT_EQ(out, "");
    }
    auto after = h.files.files;
    if (c.exit_info_written) {
      EXPECT_EQ(after["EXITINFO.BBS"].size(), 1493u);
      // Once the new file's size is checked, the old contents are put back into the copy. The
      // comparison below then covers the other files, and the old door file must still be there
      // untouched.
      after["EXITINFO.BBS"] = before.at("EXITINFO.BBS");
    }
    EXPECT_EQ(after, before);  // and no temporary file is left
    EXPECT_EQ(h.files.open_handles(), 0u);
  }
}

// Each row breaks the file in another way: no bytes, 792 bytes where the head needs 793, and a
// complete head whose string area would start exactly at the end of the file, leaving no room for
// a string. Each must give status 255 and the same message, with no drop file written.
TEST(Run, MalformedConfigurationIsRefused) {
  static const struct {
    const char* what;
    Bytes prm;
  } cases[] = {
      {"empty", {}},
      {"head cut short", Bytes(792, 0)},
      {"string area at the end of the file",
       [] {
         Bytes head(793, 0);
         // The offset is 793, or 0x0319, so the low byte 0x19 goes to position 2 and the high byte
         // 0x03 to position 3.
         head[2] = 793 & 0xFF;  // string-area offset, little-endian
         head[3] = 793 >> 8;
         return head;
       }()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    RunHarness h;
    add_system(h);
    h.files.files["MAX.PRM"] = c.prm;
    EXPECT_EQ(h.run({"-i"}), 255);
    EXPECT_EQ(h.err.text(),
              "Error: MAX.PRM is not a valid Maximus configuration file\n");
    EXPECT_EQ(h.files.files.count("EXITINFO.BBS"), 0u);
  }
}

// A caller's name and the operator's paths on the streams: no byte of them
// reaches a terminal as a control, and the files keep the record's bytes.
TEST(Run, NamesAndPathsReachTheStreamsWithoutControls) {
  // 0x81 is "ü" in code page 437; 0x9B is "¢" there and CSI to an 8-bit
  // terminal; ESC starts a command anywhere.
  const std::string name = "J\x81rgen M\x9b";
  // Without a UTF-8 locale a byte outside ASCII in the name is shown as one space; with one it is
  // converted from code page 437 to the real character. The last row shows that LC_ALL takes
  // precedence over LANG.
  static const struct {
    std::vector<const char*> environment;
    const char* name_line;
  } cases[] = {
      {{}, "Storing File Data for J rgen M \n"},
      {{"LANG=de_DE.ISO-8859-1"}, "Storing File Data for J rgen M \n"},
      {{"LANG=de_DE.UTF-8"}, "Storing File Data for Jürgen M¢\n"},
      {{"LANG=de_DE.UTF-8", "LC_ALL=C"}, "Storing File Data for J rgen M \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name_line);
    RunHarness h;
    LastUserRecord caller = sample_caller();
    testing::put_text(caller, last_user::kUserNameAt, last_user::kUserNameWidth,
                      name);
    add_system(h, testing::bytes_of(caller));
    // The directory is registered under its raw name, ESC included, because the run must create
    // the file there. Only the message shows the ESC as a question mark.
    h.files.directories.insert("C:\\DO\x1b[2JOR");
    h.environment = c.environment;
    EXPECT_EQ(h.run({"-dC:\\DO\x1b[2JOR", "-i"}), 0);
    EXPECT_EQ(h.err.text(), "");
    EXPECT_TRUE(h.out.text().starts_with(stamped(c.name_line))) << h.out.text();
    EXPECT_NE(h.out.text().find(
                  stamped("Successfully create C:\\DO?[2JOR\\EXITINFO.BBS\n")),
              std::string::npos)
        << h.out.text();
    // The drop file has the name as the record holds it: a count, then
    // the bytes.
    const Bytes& exit_info = h.files.files["C:\\DO\x1b[2JOR\\EXITINFO.BBS"];
    // The size must be confirmed before the fixed offsets below are read; an ASSERT stops the test
    // if the file is short or was not written.
    ASSERT_EQ(exit_info.size(), 1493u);
    // The count is in bytes as stored, 9 for this name, whatever the locale made of it on the
    // screen.
    EXPECT_EQ(exit_info[exit_info::kUserNameAt], name.size());
    EXPECT_EQ(std::string(exit_info.begin() + exit_info::kUserNameAt + 1,
                          exit_info.begin() + exit_info::kUserNameAt + 1 +
                              static_cast<std::ptrdiff_t>(name.size())),
              name);
  }
}

TEST(Run, PathsInMessagesShowControlsAsQuestionMarks) {
  // One control gives one question mark, also when it takes two bytes: under UTF-8, C2 9B is a
  // single character and shows as a single mark. The literals with \x9b are split before "2J"
  // because a hex escape takes in as many hex digits as follow, and the 2 would become part of it.
  static const struct {
    std::vector<std::string> args;
    std::vector<const char*> environment;
    std::string err;
  } cases[] = {
      {{"-pC:\\\x1b]0;x\x07MAX.PRM", "-i"},
       {"LANG=C.UTF-8"},
       "Error: Unable to open C:\\?]0;x?MAX.PRM\n"
       "  No such file or directory\n"},
      // CSI as one byte, for an 8-bit terminal...
      {{"-pC:\\\x9b"
        "2JMAX.PRM",
        "-i"},
       {"LANG=C"},
       "Error: Unable to open C:\\?2JMAX.PRM\n  No such file or directory\n"},
      // ...and as a character of UTF-8.
      {{"-pC:\\\xc2\x9b"
        "2JMAX.PRM",
        "-i"},
       {"LANG=C.UTF-8"},
       "Error: Unable to open C:\\?2JMAX.PRM\n  No such file or directory\n"},
      {{"-fDOOR\x1b[5m.SYS", "-i"},
       {},
       "Error: Unknown drop file DOOR?[5m.SYS\n"
       "For additional help, use Varnex /?\n"},
      {{"-dC:\\N\x1b[2JO", "-i"},
       {},
       "ERROR: Unable to create C:\\N?[2JO\\EXITINFO.BBS!\n"
       "  No such file or directory\nAborting....\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    RunHarness h;
    add_system(h);
    h.environment = c.environment;
    // Only failure as such is checked, since the statuses differ between rows: 255 for a PRM file
    // that cannot be opened, 1 for a bad drop file name or a directory that does not exist.
    EXPECT_NE(h.run(c.args), 0);
    EXPECT_EQ(h.err.text(), c.err);
  }
}

}  // namespace
}  // namespace varnex
