// Runs of the built program as a process on a system written to disk: the
// exact messages on each stream, the exit status, the bytes of every file,
// and the banner on a terminal.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <string_view>
#include <vector>

#include "base/version.h"
#include "sample_system.h"
#include "support/caller_fixture.h"
#include "support/process.h"
#include "support/program_test.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::record_text;
using testing::with_stamps_named;
using testing::without_stamps;

// Like the two functions below, sets one option and leaves the rest at their defaults, so a test
// names just the condition it is about.
ProcessOptions on_terminal() {
  ProcessOptions options;
  options.with_terminal = true;
  return options;
}

// Root is not held back by permission bits, so a test of a read-only directory proves something
// only when the program runs as another user.
ProcessOptions unprivileged() {
  ProcessOptions options;
  options.as_unprivileged_user = true;
  return options;
}

// The limit holds for a single file, not for the run: 2000 bytes let the 1493 bytes of
// EXITINFO.BBS through and still stop a longer DORINFO1.DEF.
ProcessOptions size_limited(long bytes) {
  ProcessOptions options;
  options.file_size_limit = bytes;
  return options;
}

// Each test starts from the same system: MAX.PRM, an empty door directory and max with the
// caller's record. The base set-up runs first, before the sample is laid out in the scratch
// directory.
class EndToEnd : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    lay_out_sample_system();
  }
};

TEST_F(EndToEnd, ToExitInfoWritesBothFilesByteForByte) {
  const ProcessResult result = varnex({"-i", "-ddoor"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(without_stamps(result.out),
            "+ STAMP Storing File Data for Anna Maria Lindqvist\n"
            "+ STAMP Security Level : 60 - FAVORED\n"
            "+ STAMP Time Online    : 13\n"
            "+ STAMP Downloads Today: 350\n"
            "+ STAMP Uploads        : 2048\n"
            "+ STAMP Successfully create door\\EXITINFO.BBS\n"
            "+ STAMP Successfully create door\\DORINFO1.DEF\n\n");
  EXPECT_EQ(read("door/EXITINFO.BBS"),
            record_text(testing::expected_sample_exit_info()));
  EXPECT_EQ(read("door/DORINFO1.DEF"), testing::expected_sample_door_info());
  EXPECT_EQ(
      entries("door"),
      (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS", "VARNEX.SES"}));
  // The caller's password is never open to others; the BBS's group may
  // read it as the umask allows.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(
      fs::status(dir_ / "door/EXITINFO.BBS").permissions() & fs::perms::all,
      fs::perms(0660 & ~mask));
}

TEST_F(EndToEnd, QuietRunPrintsNothingAndWritesTheSameFiles) {
  // Without -d the files go to the current directory, here the scratch directory.
  const ProcessResult result = varnex({"-q", "-i", "-s5"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(read("EXITINFO.BBS"),
            record_text(testing::expected_sample_exit_info()));
  std::string door = testing::expected_sample_door_info();
  // The port given with -s replaces the sample's COM2 in the door file and leaves EXITINFO.BBS as
  // it was. If COM2 were not found, replace would throw and fail the test.
  door.replace(door.find("COM2"), 4, "COM5");
  EXPECT_EQ(read("DORINFO1.DEF"), door);
}

TEST_F(EndToEnd, BannerReachesTheTerminalAndNeverStandardOutput) {
  const ProcessResult result = varnex({"-i"}, on_terminal());
  EXPECT_EQ(result.status, 0);
  // Standard output begins with a status line, so no part of the banner came before it.
  EXPECT_TRUE(result.out.starts_with("+ ")) << result.out;
  EXPECT_EQ(result.err, "");
  // Bright yellow title, bright cyan notice, colours restored after each.
  const std::string title = "\x1b[93m\n\rVarnex v" VARNEX_BANNER_VERSION
                            " Maximus-CBCS LastUser to ExitInfo Conversion "
                            "Utility.\n\r\x1b[0m\x1b[96m";
  // The terminal turns each line feed into CR LF on its way out.
  std::string shown;
  // Drops one carriage return before each line feed and keeps the program's own. A written "\n\r"
  // arrives as "\r\n\r" and becomes "\n\r" again. At the last character compare looks at one
  // character only, so it does not run past the end.
  for (std::size_t i = 0; i < result.tty.size(); ++i) {
    const bool added_return = result.tty.compare(i, 2, "\r\n") == 0;
    if (!added_return) shown.push_back(result.tty[i]);
  }
  EXPECT_TRUE(shown.starts_with(title)) << shown;
  EXPECT_TRUE(shown.ends_with("\n\r\n\r\x1b[0m")) << shown;

  // Status lines and errors go their own ways with a terminal present too.
  const ProcessResult usage = varnex({}, on_terminal());
  EXPECT_EQ(usage.status, 1);
  EXPECT_EQ(usage.out, "");
  EXPECT_TRUE(usage.err.starts_with("Usage: Varnex")) << usage.err;
  EXPECT_NE(usage.tty.find("Varnex v" VARNEX_BANNER_VERSION),
            std::string::npos);
  EXPECT_EQ(usage.tty.find("Usage"), std::string::npos);
  EXPECT_EQ(usage.tty.find("+ "), std::string::npos);

  // On a Linux BBS the terminal may be the caller's: -q shows it nothing,
  // also when the command line is then refused.
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"-i", "-q"}, {"/Q", "-x"}}) {
    SCOPED_TRACE(args[0] + " " + args[1]);
    const ProcessResult quiet = varnex(args, on_terminal());
    EXPECT_EQ(quiet.tty, "");
    EXPECT_EQ(quiet.out, "");
  }
}

TEST_F(EndToEnd, WithoutATerminalTheBannerIsSkipped) {
  const ProcessResult result = varnex({"-x"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.out, "");
  // The error text opens the stream, so the banner was dropped and not sent to standard error
  // instead.
  EXPECT_TRUE(result.err.starts_with("Command Line Error!\nUsage: Varnex"));
  EXPECT_EQ(result.err.find("Varnex v" VARNEX_BANNER_VERSION),
            std::string::npos);
}

// --version, a whole argument in any case, says the version on standard
// output and nothing else, whatever else the command line holds; on a
// terminal too, no banner. Any other spelling is no such option.
TEST_F(EndToEnd, VersionAsAWholeArgumentInAnyCase) {
  const std::string version = "varnex " VARNEX_VERSION "\n";
  EXPECT_TRUE(
      std::string_view(VARNEX_VERSION).find_first_not_of("0123456789.") ==
          std::string_view::npos &&
      std::string_view(VARNEX_VERSION).find('.') != std::string_view::npos)
      << VARNEX_VERSION;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--version"},
        {"--VERSION"},
        {"--Version"},
        {"-i", "--version"},
        {"-x", "--version", "-o"}}) {
    SCOPED_TRACE(args[0]);
    const ProcessResult result = varnex(args, on_terminal());
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, version);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.tty, "");
    EXPECT_EQ(entries(""),
              (std::vector<std::string>{"MAX.PRM", "door", "max"}));
  }
  for (const char* other : {"--versions", "-version", "--version=1", "--v"}) {
    SCOPED_TRACE(other);
    const ProcessResult result = varnex({other, "-i"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_TRUE(result.err.starts_with("Command Line Error!\n")) << result.err;
  }
}

TEST_F(EndToEnd, CommandLineAndConfigurationFailures) {
  static const struct {
    std::vector<std::string> args;
    const char* err;
    int status;
  } cases[] = {
      {{"-i", "-o"},
       "Error: You cannot specify both -i and -o in the same run!\n",
       1},
      {{"-n255", "-i"}, "Error: Task/Node Number must be less than 255\n", 1},
      {{"-n99999999999", "-o"},
       "Error: Task/Node Number must be less than 255\n",
       1},
      // A task or port that is no plain number is no guess at one.
      {{"-n3abc", "-o"}, "Error: Bad task number 3abc\n", 1},
      {{"-n", "-o"}, "Error: Bad task number \n", 1},
      {{"-n-1", "-i"}, "Error: Bad task number -1\n", 1},
      {{"-s99999", "-i"}, "Error: Bad port number 99999\n", 1},
      {{"-sCOM2", "-i"}, "Error: Bad port number COM2\n", 1},
      // -k keeps what -o removes: it means nothing to -i.
      {{"-i", "-k"}, "Error: -k does not go with -i\n", 1},
      {{"-K", "-I"}, "Error: -k does not go with -i\n", 1},
      {{"-q"},
       "You must specify one of -i, -o, -r or -e.\nFor additional help, use "
       "Varnex "
       "/?\n",
       1},
      {{"-pNONE.PRM", "-i"},
       "Error: Unable to open NONE.PRM\n  No such file or directory\n",
       255},
      {{"-pmax\\", "-i"},
       "Error: Unable to open max/\n  Is a directory\n",
       255},
      {{"-n3", "-i"},
       "Error opening max/LASTUS03.BBS\n  No such file or directory\n",
       1},
      // The record is read before the drop files.
      {{"-n3", "-o"},
       "Error opening max/LASTUS03.BBS\n  No such file or directory\n",
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    const ProcessResult result = varnex(c.args);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(entries(""),
              (std::vector<std::string>{"MAX.PRM", "door", "max"}));
  }
}

TEST_F(EndToEnd, MalformedConfigurationIsRefused) {
  // An empty file can be opened, so it gets this message and not the one for a file that cannot be
  // opened; both exit with 255.
  for (const std::size_t length : {0u, 100u, 792u, 794u}) {
    SCOPED_TRACE(length);
    // The image is built afresh for each length, because resize cuts it.
    std::vector<std::uint8_t> prm = make_prm_image(sample_prm_fields("max\\"));
    prm.resize(length);
    write("MAX.PRM", prm);
    const ProcessResult result = varnex({"-i"});
    EXPECT_EQ(result.status, 255);
    EXPECT_EQ(result.err,
              "Error: MAX.PRM is not a valid Maximus configuration file\n");
    EXPECT_FALSE(fs::exists(dir_ / "EXITINFO.BBS"));
  }
}

TEST_F(EndToEnd, OutputThatCannotBeCreatedLeavesTheOldFiles) {
  write("door/DORINFO1.DEF", "old door file");
  fs::create_directory(dir_ / "door/EXITINFO.BBS");
  write("door/EXITINFO.BBS/inside", "x");
  const ProcessResult result = varnex({"-i", "-ddoor"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err,
            "ERROR: Unable to create door/EXITINFO.BBS!\n"
            "  Is a directory\nAborting....\n");
  EXPECT_EQ(result.out.find("Successfully"), std::string::npos);
  EXPECT_EQ(read("door/DORINFO1.DEF"), "old door file");
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS"}));

  fs::remove_all(dir_ / "door/EXITINFO.BBS");
  fs::remove(dir_ / "door/DORINFO1.DEF");
  fs::create_directory(dir_ / "door/DORINFO1.DEF");
  write("door/DORINFO1.DEF/inside", "x");
  const ProcessResult door = varnex({"-i", "-ddoor"});
  EXPECT_EQ(door.status, 255);
  EXPECT_EQ(door.err,
            "Error: Unable to create door/DORINFO1.DEF!\n  Is a directory\n");
  EXPECT_TRUE(without_stamps(door.out).ends_with(
      "+ STAMP Successfully create door\\EXITINFO.BBS\n"));
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS"}));

  const ProcessResult missing = varnex({"-i", "-dnowhere"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "ERROR: Unable to create nowhere/EXITINFO.BBS!\n"
            "  No such file or directory\nAborting....\n");
}

TEST_F(EndToEnd, WritesCutByAFileSizeLimitChangeNothing) {
  write("door/EXITINFO.BBS", "old exit info");
  write("door/DORINFO1.DEF", "old door file");
  const ProcessResult exit_info = varnex({"-i", "-ddoor"}, size_limited(1000));
  EXPECT_EQ(exit_info.status, 1);
  EXPECT_EQ(exit_info.err,
            "ERROR: Unable to create door/EXITINFO.BBS!\n"
            "  File too large\nAborting....\n");
  EXPECT_EQ(exit_info.out.find("Successfully"), std::string::npos);
  EXPECT_EQ(read("door/EXITINFO.BBS"), "old exit info");
  EXPECT_EQ(read("door/DORINFO1.DEF"), "old door file");
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS"}));

  // A system name long enough to make the door file larger than the record.
  PrmFields fields = sample_prm_fields("max\\");
  fields.system_name = std::string(3000, 'S');
  write("MAX.PRM", make_prm_image(fields));
  const ProcessResult door = varnex({"-i", "-ddoor"}, size_limited(2000));
  EXPECT_EQ(door.status, 255);
  EXPECT_EQ(door.err,
            "Error: Unable to create door/DORINFO1.DEF!\n  File too large\n");
  EXPECT_EQ(read("door/EXITINFO.BBS"),
            record_text(testing::expected_sample_exit_info()));
  EXPECT_EQ(read("door/DORINFO1.DEF"), "old door file");
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS"}));
}

// The location stands on a line of its own in DORINFO1.DEF, two lines above the security level. A
// line break kept from the record would push the lines after it down, and a door would read the
// caller's text as the level.
TEST_F(EndToEnd, LocationCannotForgeTheSecurityLine) {
  LastUserRecord caller = sample_caller();
  const std::string forged = "X\r\n100\r\n0\r\n";
  // Zeroes the whole field first, so nothing of the sample's location follows the shorter forged
  // text.
  std::fill_n(caller.bytes.begin() + last_user::kLocationAt,
              last_user::kLocationWidth, 0);
  std::copy(forged.begin(), forged.end(),
            caller.bytes.begin() + last_user::kLocationAt);
  write("max/LASTUSER.BBS",
        std::vector<std::uint8_t>(caller.bytes.begin(), caller.bytes.end()));
  ASSERT_EQ(varnex({"-q", "-i"}).status, 0);
  const std::string door = read("DORINFO1.DEF");
  std::vector<std::string> lines;
  // Collects the text before each CR LF; anything after the last one would be left out, which is
  // why the end of the file is checked separately below.
  for (std::size_t at = 0, end;
       (end = door.find("\r\n", at)) != std::string::npos; at = end + 2) {
    lines.push_back(door.substr(at, end - at));
  }
  // Stops the test here if the count is wrong, since the indexes below would otherwise run past
  // the end.
  ASSERT_EQ(lines.size(), 13u);
  // Each CR and LF became one blank, so the field keeps its length and stays on one line.
  EXPECT_EQ(lines[8], "X  100  0  ");
  EXPECT_EQ(lines[10], "60");
  EXPECT_TRUE(door.ends_with("47\r\n-1\r\n"));
}

// The locale the program is started in, and nothing else of the test's.
ProcessOptions in_locale(const char* lang) {
  ProcessOptions options;
  // LC_ALL outranks LC_CTYPE, and both outrank LANG. All three are named without a value before
  // LANG is set, or a setting in the tester's own shell would decide the result.
  options.environment = {"LC_ALL", "LC_CTYPE", "LANG"};
  // With null no locale is named at all, and the program must behave as in the C locale.
  if (lang != nullptr)
    options.environment.push_back(std::string("LANG=") + lang);
  return options;
}

// A name of code-page-437 letters, and a door directory whose name holds
// escape sequences: what reaches the streams, and what the files keep.
TEST_F(EndToEnd, TheStreamsShowNamesInTheirCharactersAndNoControls) {
  // 0x81 is "ü" and 0x9B "¢" in code page 437; 0x9B is CSI to an 8-bit
  // terminal.
  const std::string name = "J\x81rgen M\x9b";
  LastUserRecord caller = sample_caller();
  testing::put_text(caller, last_user::kUserNameAt, last_user::kUserNameWidth,
                    name);
  write("max/LASTUSER.BBS", file_bytes(caller));
  const std::string door = "d\x1b]2;x\x07";
  fs::create_directories(dir_ / door);
  static const struct {
    const char* lang;
    const char* name_line;
  } cases[] = {
      {"C.UTF-8", "+ STAMP Storing File Data for Jürgen M¢\n"},
      {"en_US.utf8", "+ STAMP Storing File Data for Jürgen M¢\n"},
      {"C", "+ STAMP Storing File Data for J rgen M \n"},
      {nullptr, "+ STAMP Storing File Data for J rgen M \n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name_line);
    // Each run is a session of its own.
    fs::remove(dir_ / door / "VARNEX.SES");
    const ProcessResult result = varnex({"-i", "-d" + door}, in_locale(c.lang));
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    const std::string out = without_stamps(result.out);
    EXPECT_TRUE(out.starts_with(c.name_line)) << out;
    EXPECT_NE(out.find("+ STAMP Successfully create d?]2;x?\\EXITINFO.BBS\n"),
              std::string::npos)
        << out;
    const std::string exit_info = read(door + "/EXITINFO.BBS");
    ASSERT_EQ(exit_info.size(), 1493u);
    EXPECT_EQ(exit_info.substr(exit_info::kUserNameAt, 1 + name.size()),
              static_cast<char>(name.size()) + name);
  }
  // -o names the caller as EXITINFO.BBS has it.
  const ProcessResult back = varnex({"-o", "-d" + door}, in_locale("C.UTF-8"));
  EXPECT_EQ(back.status, 0);
  EXPECT_TRUE(without_stamps(back.out).starts_with(
      "+ STAMP Updating File Data for Jürgen M¢\n"))
      << back.out;
  // A message's path: the same escape sequence, shown as "?".
  const ProcessResult missing =
      varnex({"-i", "-pnone\x1b[2J.PRM"}, in_locale("C.UTF-8"));
  EXPECT_EQ(missing.status, 255);
  EXPECT_EQ(
      missing.err,
      "Error: Unable to open none?[2J.PRM\n  No such file or directory\n");
}

TEST_F(EndToEnd, ToLastUserCarriesTheDoorsChangesBack) {
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
  std::string exit_info = read("door/EXITINFO.BBS");
  // From here to the write the test plays the door, editing the file that -i has just made.
  exit_info[exit_info::kMinutesOnLineAt] = 20;     // minutes on line
  exit_info[exit_info::kSecurityLevelAt] = 80;     // CLERK
  exit_info[exit_info::kKilobytesUploadedAt] = 0;  // 2048 + 256 = 0x0900
  exit_info[exit_info::kKilobytesUploadedAt + 1] = 0x09;
  write("door/EXITINFO.BBS", exit_info);
  const ProcessResult result = varnex({"-o", "-ddoor"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  // DownloadsK shows 70000, more than 16 bits can hold, although the door did not touch it.
  EXPECT_EQ(without_stamps(result.out),
            "+ STAMP Updating File Data for Anna Maria Lindqvist\n"
            "+ STAMP Security Level : 80 - CLERK\n"
            "+ STAMP Time Online    : 20\n"
            "+ STAMP Downloads Today: 350\n"
            "+ STAMP Uploads        : 2304\n"
            "+ STAMP DownloadsK     : 70000\n"
            "+ STAMP Successfully updated LASTUSER.BBS\n\n");
  // Starts from the original record and changes three fields, so comparing all bytes also proves
  // that the others were kept. The level 80 in EXITINFO.BBS comes back as privilege 7.
  LastUserRecord expected = sample_caller();
  put_s16le(expected.bytes, last_user::kMinutesOnLineAt, 20);
  put_s16le(expected.bytes, last_user::kPrivilegeAt, 7);
  put_u32le(expected.bytes, last_user::kKilobytesUploadedAt, 2304);
  EXPECT_EQ(read("max/LASTUSER.BBS"),
            std::string(expected.bytes.begin(), expected.bytes.end()));
  EXPECT_EQ(entries("max"), std::vector<std::string>{"LASTUSER.BBS"});
  // After a successful -o without -k both drop files are removed.
  EXPECT_EQ(entries("door"), std::vector<std::string>{});
}

TEST_F(EndToEnd, ToLastUserFailuresLeaveBothFiles) {
  ASSERT_EQ(varnex({"-q", "-i"}).status, 0);
  const std::string last_user = read("max/LASTUSER.BBS");
  const std::string exit_info = read("EXITINFO.BBS");

  // Under a file-size limit below 240 bytes neither the session's mark,
  // written before the record, nor (without a session) the record can be
  // written.
  const std::string session = read("VARNEX.SES");
  const ProcessResult limited = varnex({"-o"}, size_limited(100));
  EXPECT_EQ(limited.status, 1);
  EXPECT_EQ(limited.err,
            "Error: Unable to create VARNEX.SES!\n  File too large\n"
            "  nothing was carried back: run -o again once this is mended\n");
  EXPECT_EQ(limited.out.find("Successfully"), std::string::npos);
  EXPECT_EQ(read("VARNEX.SES"), session);
  fs::remove(dir_ / "VARNEX.SES");
  const ProcessResult without_session = varnex({"-o"}, size_limited(100));
  EXPECT_EQ(without_session.status, 1);
  EXPECT_EQ(without_session.err,
            "Error opening max/LASTUSER.BBS\n  File too large\n");
  EXPECT_EQ(without_session.out.find("Successfully"), std::string::npos);

  // A short exit-information file is refused before the record is read.
  write("EXITINFO.BBS", exit_info.substr(0, 1492));
  const ProcessResult short_file = varnex({"-o"});
  EXPECT_EQ(short_file.status, 1);
  EXPECT_EQ(short_file.err,
            "Error: EXITINFO.BBS is not a complete exit-information record\n");
  EXPECT_EQ(short_file.out, "");

  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);
  EXPECT_EQ(entries("max"), std::vector<std::string>{"LASTUSER.BBS"});

  fs::remove(dir_ / "max/LASTUSER.BBS");
  write("EXITINFO.BBS", exit_info);
  const ProcessResult missing = varnex({"-o"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err,
            "Error opening max/LASTUSER.BBS\n  No such file or directory\n");
  EXPECT_EQ(read("EXITINFO.BBS"), exit_info);
}

TEST_F(EndToEnd, ReadOnlyDirectoriesRefuseTheWritesAndKeepTheFiles) {
  write("door/EXITINFO.BBS", "old exit info");
  write("door/DORINFO1.DEF", "old door file");
  // The program runs as an ordinary user, for whom these are read-only.
  fs::permissions(
      dir_ / "door",
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  const ProcessResult to_exit_info = varnex({"-i", "-ddoor"}, unprivileged());
  EXPECT_EQ(to_exit_info.status, 1);
  EXPECT_EQ(to_exit_info.err,
            "ERROR: Unable to create door/EXITINFO.BBS!\n"
            "  Permission denied\nAborting....\n");
  EXPECT_EQ(read("door/EXITINFO.BBS"), "old exit info");
  EXPECT_EQ(read("door/DORINFO1.DEF"), "old door file");
  EXPECT_EQ(entries("door"),
            (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS"}));

  ASSERT_EQ(varnex({"-q", "-i"}).status, 0);
  const std::string last_user = read("max/LASTUSER.BBS");
  fs::permissions(
      dir_ / "max",
      fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
      fs::perm_options::remove);
  for (const char* file : {"EXITINFO.BBS", "VARNEX.SES"}) {
    fs::permissions(dir_ / file, fs::perms::others_read, fs::perm_options::add);
  }
  // The session is marked before the record is written, in a directory
  // the user may not write either: nothing is written.
  const std::string session = read("VARNEX.SES");
  const ProcessResult to_last_user = varnex({"-o"}, unprivileged());
  EXPECT_EQ(to_last_user.status, 1);
  EXPECT_EQ(to_last_user.err,
            "Error: Unable to create VARNEX.SES!\n  Permission denied\n"
            "  nothing was carried back: run -o again once this is mended\n");
  EXPECT_EQ(read("VARNEX.SES"), session);
  EXPECT_EQ(to_last_user.out.find("Successfully"), std::string::npos);
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);
  EXPECT_EQ(entries("max"), std::vector<std::string>{"LASTUSER.BBS"});
  fs::permissions(dir_ / "door", fs::perms::owner_all, fs::perm_options::add);
  fs::permissions(dir_ / "max", fs::perms::owner_all, fs::perm_options::add);
}

TEST_F(EndToEnd, DirectoriesWhereRecordFilesShouldBe) {
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
  fs::rename(dir_ / "max/LASTUSER.BBS", dir_ / "LASTUSER.BBS");
  fs::create_directory(dir_ / "max/LASTUSER.BBS");
  for (const char* direction : {"-i", "-o"}) {
    SCOPED_TRACE(direction);
    const ProcessResult result = varnex({direction, "-ddoor"});
    EXPECT_EQ(result.status, 1);
    // -i replaces the session the first -i left, and says so.
    const std::string replaced =
        direction == std::string("-i")
            ? "Warning: door/VARNEX.SES held a door session from STAMP that "
              "was never carried back\n"
            : "";
    EXPECT_EQ(with_stamps_named(result.err),
              replaced + "Error opening max/LASTUSER.BBS\n  Is a directory\n");
    EXPECT_EQ(result.out.find("Successfully"), std::string::npos);
  }
  fs::remove(dir_ / "max/LASTUSER.BBS");
  fs::rename(dir_ / "LASTUSER.BBS", dir_ / "max/LASTUSER.BBS");
  fs::remove(dir_ / "door/EXITINFO.BBS");
  fs::create_directory(dir_ / "door/EXITINFO.BBS");
  const std::string last_user = read("max/LASTUSER.BBS");
  const ProcessResult result = varnex({"-o", "-ddoor"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "Error opening door/EXITINFO.BBS\n  Is a directory\n");
  EXPECT_EQ(read("max/LASTUSER.BBS"), last_user);
}

// What a round trip must not lose or show wrongly: counters past 16 bits,
// a negative count of today's downloads, a one-word name, a short record.
TEST_F(EndToEnd, RoundTripKeepsWideCountersAndOneWordNames) {
  LastUserRecord caller = sample_caller();
  std::fill_n(caller.bytes.begin() + last_user::kUserNameAt,
              last_user::kUserNameWidth, 0);
  const std::string name = "Cher\x1b[2J";  // a terminal escape in the name
  std::copy(name.begin(), name.end(), caller.bytes.begin());
  put_u32le(caller.bytes, last_user::kKilobytesUploadedAt, 65000);
  put_s32le(caller.bytes, last_user::kKilobytesTodayAt, -5);
  write("max/LASTUSER.BBS",
        std::vector<std::uint8_t>(caller.bytes.begin(), caller.bytes.end()));

  const ProcessResult to_exit_info = varnex({"-i", "-d", "door"});
  ASSERT_EQ(to_exit_info.status, 0) << to_exit_info.err;
  EXPECT_TRUE(without_stamps(to_exit_info.out)
                  .starts_with("+ STAMP Storing File Data for Cher [2J\n"))
      << to_exit_info.out;
  // Lines 7 and 8: the first name, and an empty last name.
  EXPECT_NE(read("door/DORINFO1.DEF").find(" 0\r\nCher [2J\r\n\r\n"),
            std::string::npos);

  // The door adds 1,000 K uploaded (65,000 is 464 past 65,536 in 16 bits)
  // and sets today's downloads to 12.
  std::string exit_info = read("door/EXITINFO.BBS");
  const auto put16 = [&exit_info](std::size_t at, std::uint16_t value) {
    exit_info[at] = static_cast<char>(value & 0xFF);
    exit_info[at + 1] = static_cast<char>(value >> 8);
  };
  put16(exit_info::kKilobytesUploadedAt, 464);
  put16(exit_info::kKilobytesTodayAt, 12);
  write("door/EXITINFO.BBS", exit_info);
  // -k keeps the drop files for the run below.
  const ProcessResult to_last_user = varnex({"-q", "-o", "-k", "-ddoor"});
  ASSERT_EQ(to_last_user.status, 0) << to_last_user.err;
  LastUserRecord expected = caller;
  put_u32le(expected.bytes, last_user::kKilobytesUploadedAt, 66000);
  put_s32le(expected.bytes, last_user::kKilobytesTodayAt, 12);
  EXPECT_EQ(read("max/LASTUSER.BBS"),
            std::string(expected.bytes.begin(), expected.bytes.end()));

  // A record cut short is refused on the way back, not padded with zeros;
  // the session, carried back under -k, is taken away so that the record
  // is read.
  fs::remove(dir_ / "door/VARNEX.SES");
  const std::string cut = read("max/LASTUSER.BBS").substr(0, 100);
  write("max/LASTUSER.BBS", cut);
  const ProcessResult short_record = varnex({"-o", "-ddoor"});
  EXPECT_EQ(short_record.status, 1);
  EXPECT_EQ(short_record.err,
            "Error: max/LASTUSER.BBS is not a complete last-user record\n");
  EXPECT_EQ(short_record.out.find("Successfully"), std::string::npos);
  EXPECT_EQ(read("max/LASTUSER.BBS"), cut);
  EXPECT_EQ(entries("max"), std::vector<std::string>{"LASTUSER.BBS"});
}

// A blank between an option's letter and its value, as Linux habit has it.
TEST_F(EndToEnd, ValueAfterABlankIsTheOptionsValue) {
  const ProcessResult result = varnex(
      {"-i", "-p", "MAX.PRM", "-d", (dir_ / "door").string(), "-n", "0"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(
      entries("door"),
      (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS", "VARNEX.SES"}));
  EXPECT_FALSE(fs::exists(dir_ / "EXITINFO.BBS"));
}

// All 255 tasks of one system at once: 255 -i runs side by side, each with
// its own door directory, then 255 -o runs. Each task must get its own
// caller's files and give its own record back, touching no other task's.
TEST_F(EndToEnd, AllTasksOfASystemAtOnce) {
  // Tasks 0 to 254, the full range, as 255 is refused.
  constexpr int kTasks = 255;
  // Gives the record name the program looks for: task 0 has the plain name, task 10 gives
  // LASTUS0A.BBS. The format for task 0 has no use for the number, and printf ignores an extra
  // argument.
  const auto record_name = [](int task) {
    char name[16];
    std::snprintf(name, sizeof name,
                  task == 0 ? "LASTUSER.BBS" : "LASTUS%02X.BBS",
                  static_cast<unsigned>(task));
    return std::string(name);
  };
  std::vector<LastUserRecord> callers(kTasks);
  for (int task = 0; task < kTasks; ++task) {
    LastUserRecord& caller = callers[static_cast<std::size_t>(task)];
    caller = sample_caller();
    // Two words, so that the door file splits it and the last name carries the task number. The
    // name, the minutes left and the uploads all differ by task, so files swapped between tasks
    // would be noticed.
    const std::string name = "Caller Number" + std::to_string(task);
    std::fill_n(caller.bytes.begin(), last_user::kUserNameWidth, 0);
    std::copy(name.begin(), name.end(), caller.bytes.begin());
    put_s16le(caller.bytes, last_user::kMinutesLeftAt,
              static_cast<std::int16_t>(task));
    put_u32le(caller.bytes, last_user::kKilobytesUploadedAt,
              static_cast<std::uint32_t>(100000 + task));
    write("max/" + record_name(task),
          std::vector<std::uint8_t>(caller.bytes.begin(), caller.bytes.end()));
    fs::create_directories(dir_ / ("door" + std::to_string(task)));
  }
  fs::create_directories(dir_ / "logs");
  // Starts all processes before waiting for the first, or they would run one after another and
  // never meet. The direction is part of the log names, so the second round keeps the logs of the
  // first.
  const auto run_all = [&](const char* direction) {
    std::vector<int> pids;
    for (int task = 0; task < kTasks; ++task) {
      const std::string log = (dir_ / "logs" / std::to_string(task)).string();
      pids.push_back(testing::start_process(
          {VARNEX_BINARY, direction, "-n" + std::to_string(task),
           "-ddoor" + std::to_string(task)},
          dir_.string(), log + direction + ".out", log + direction + ".err"));
    }
    for (int task = 0; task < kTasks; ++task) {
      SCOPED_TRACE(task);
      // A failure here is noted and the loop goes on, so the remaining processes are still waited
      // for. The error log is read after the wait, when it is complete.
      EXPECT_EQ(testing::wait_process(pids[static_cast<std::size_t>(task)]), 0);
      EXPECT_EQ(read("logs/" + std::to_string(task) + direction + ".err"), "");
    }
  };

  run_all("-i");
  for (int task = 0; task < kTasks; ++task) {
    SCOPED_TRACE(task);
    const std::string door = "door" + std::to_string(task) + "/";
    std::string exit_info = read(door + "EXITINFO.BBS");
    ASSERT_EQ(exit_info.size(), 1493u);
    const std::string name = "Caller Number" + std::to_string(task);
    EXPECT_EQ(exit_info.substr(exit_info::kUserNameAt, 1 + name.size()),
              static_cast<char>(name.size()) + name);
    const std::string door_info = read(door + "DORINFO1.DEF");
    EXPECT_NE(
        door_info.find("\r\nCaller\r\nNumber" + std::to_string(task) + "\r\n"),
        std::string::npos);
    // The line before the closing -1 holds the minutes left, which were set to the task number.
    EXPECT_TRUE(
        door_info.ends_with("\r\n" + std::to_string(task) + "\r\n-1\r\n"));
    // The door adds the task number to the minutes on line.
    exit_info[exit_info::kMinutesOnLineAt] = static_cast<char>(13 + task % 100);
    write(door + "EXITINFO.BBS", exit_info);
  }

  run_all("-o");
  for (int task = 0; task < kTasks; ++task) {
    SCOPED_TRACE(task);
    // The caller written at the start with just the minutes on line changed: uploads above 100000
    // have to survive the trip through 16 bits.
    LastUserRecord expected = callers[static_cast<std::size_t>(task)];
    put_s16le(expected.bytes, last_user::kMinutesOnLineAt,
              static_cast<std::int16_t>(13 + task % 100));
    EXPECT_EQ(read("max/" + record_name(task)),
              std::string(expected.bytes.begin(), expected.bytes.end()));
  }
  // One record for each task and nothing else, so no run left a temporary file or created a record
  // under a wrong name.
  EXPECT_EQ(entries("max").size(), static_cast<std::size_t>(kTasks));
}

}  // namespace
}  // namespace varnex
