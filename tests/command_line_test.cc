/*
 * Runs tables of argument lists through the command-line reader, the drop-file chooser and the
 * path builder, and compares the options, failures and paths that come out. The stages share one
 * RunOptions: parsing fills it, its drop-file names are then resolved into a list, and that list
 * with the options and a system path gives the paths of a run. The helpers at the top chain these
 * stages and stop at the first failure, so a test sees the status of the stage that refused. Table
 * rows start from fresh options, because a value left by an earlier row could hide a wrong
 * default.
 */
#include "options/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dropfiles/drop_file_formats.h"
#include "steps/run_paths.h"

namespace varnex {
namespace {

// Takes the arguments by value, so that inserting the program name leaves the caller's table row
// as it was.
Status parse(std::vector<std::string_view> args, RunOptions* options) {
  // The first element stands where argv[0] does and is not read as an argument: a bare word there
  // would end in kUsage. An empty row thus still passes a list of one element.
  args.insert(args.begin(), "varnex");
  return parse_command_line(args, options);
}

// The command line read, then its -f names resolved, as a run does before
// it reads any file.
Status parse_and_choose(std::vector<std::string_view> args, RunOptions* options,
                        std::vector<ChosenDropFile>* chosen) {
  Status status = parse(std::move(args), options);
  // A failure of the command line hides a bad name: "-fNOTES.TXT" with "-n300" ends here with
  // kTaskNumberTooHigh, and the name is never looked up.
  if (!status.ok()) return status;
  return choose_drop_files(options->drop_files, chosen);
}

// The paths of a run with the command line `options` on `system_path`.
Status paths_of(const RunOptions& options, std::string_view system_path,
                RunPaths* paths) {
  std::vector<ChosenDropFile> chosen;
  Status status = choose_drop_files(options.drop_files, &chosen);
  if (!status.ok()) return status;
  // The chosen list is handed over to the paths, so it must not be used after this call. Its order
  // matters to the tests below, which take the last entry for DORINFO1.DEF.
  return build_paths(options, std::move(chosen), system_path, paths);
}

// -n and -s take a decimal number and nothing else: whatever a reader that
// stops at the first other character would make of the rest, the run must
// not guess at a task or a port.
TEST(ParseCommandLine, TaskAndPortValues) {
  // Task numbers separate bad text from a number out of range: digits above 254 give
  // kTaskNumberTooHigh, even when there are too many of them for 64 bits. Ports have one failure
  // for both, so "-s256" and "-s2x" end alike. A minus sign is accepted in just one value here,
  // the port -1.
  static const struct {
    const char* arg;
    Failure failure;
    // Refused rows hold 0 here, and it is not compared.
    std::int16_t value;  // the task number or the port, when accepted
  } cases[] = {
      {"-n0", Failure::kNone, 0},
      {"-n1", Failure::kNone, 1},
      {"-n007", Failure::kNone, 7},
      {"-n254", Failure::kNone, 254},
      {"-n255", Failure::kTaskNumberTooHigh, 0},
      {"-n99999999999", Failure::kTaskNumberTooHigh, 0},
      {"-n99999999999999999999999", Failure::kTaskNumberTooHigh, 0},
      {"-n", Failure::kBadTaskNumber, 0},
      {"-nX", Failure::kBadTaskNumber, 0},
      {"-n0x1", Failure::kBadTaskNumber, 0},
      {"-n1.5", Failure::kBadTaskNumber, 0},
      {"-n3abc", Failure::kBadTaskNumber, 0},
      {"-n+3", Failure::kBadTaskNumber, 0},
      {"-n 3", Failure::kBadTaskNumber, 0},
      {"-n3 ", Failure::kBadTaskNumber, 0},
      {"-n-1", Failure::kBadTaskNumber, 0},
      {"-n-0", Failure::kBadTaskNumber, 0},
      {"-s0", Failure::kNone, 0},
      {"-s2", Failure::kNone, 2},
      {"-s255", Failure::kNone, 255},
      {"-s-1", Failure::kNone, -1},
      {"-s256", Failure::kBadPortNumber, 0},
      {"-s99999", Failure::kBadPortNumber, 0},
      {"-s-5", Failure::kBadPortNumber, 0},
      {"-s-2", Failure::kBadPortNumber, 0},
      {"-s--1", Failure::kBadPortNumber, 0},
      {"-s", Failure::kBadPortNumber, 0},
      {"-sCOM2", Failure::kBadPortNumber, 0},
      {"-s+2", Failure::kBadPortNumber, 0},
      {"-s 2", Failure::kBadPortNumber, 0},
      {"-s2x", Failure::kBadPortNumber, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arg);
    RunOptions options;
    // The "-i" gives the run a mode. Without it an accepted "-n3" would still fail, with
    // kNoDirection.
    const Status status = parse({c.arg, "-i"}, &options);
    EXPECT_EQ(status.failure, c.failure);
    if (c.failure == Failure::kNone) {
      // The letter after the sign picks the field to compare. The test is for a small 'n', so a
      // row written "-N3" would be checked against the port.
      EXPECT_EQ(c.arg[1] == 'n' ? options.task_number : options.port_override,
                c.value);
    }
    if (c.failure == Failure::kBadTaskNumber ||
        c.failure == Failure::kBadPortNumber) {
      // The status carries the value as typed, without the two characters of the option: "-n3abc"
      // gives "3abc", "-n 3" gives " 3" with its space, and a bare "-n" gives an empty text.
      EXPECT_EQ(status.path, std::string_view(c.arg).substr(2));
    }
  }
}

// Each row states the full set of results, defaults included, so an option that disturbs a field
// other than its own shows up. A row must be accepted as a whole; refused lines belong in the
// failure table below.
TEST(ParseCommandLine, OptionTable) {
  static const struct {
    // The views point at string literals, which live as long as the program, so the static table
    // may keep them.
    std::vector<std::string_view> args;
    // The last -n counts: "-n5" then "-n7" gives 7.
    std::int16_t task_number;
    // The task number as two hexadecimal digits in capitals, with a leading zero: 3 is "03", 10 is
    // "0A", 254 is "FE".
    const char* task_text;
    // -1 is both the value without -s and the one "-S-1" asks for, so the two cannot be told apart
    // here.
    std::int16_t port;
    // MAX.PRM stands when -p is absent. A -p with no value replaces it with an empty path, as in
    // {"-P", "-i"}.
    const char* config_path;
    // A directory gets a "\" at its end unless it has one already. A "/" does not count as one, so
    // "C:/DOOR/" becomes "C:/DOOR/\". An empty directory stays empty, and a later bare -d clears
    // an earlier one.
    const char* directory;
    bool quiet;
    // Giving the same mode twice is accepted, and text behind the letter is ignored: "-ixyz" is
    // -i.
    Mode mode;
  } cases[] = {
      // clang-format off
      {{"-i"}, 0, "00", -1, "MAX.PRM", "", false, Mode::kWriteDropFiles},
      {{"/I"}, 0, "00", -1, "MAX.PRM", "", false, Mode::kWriteDropFiles},
      {{"-O"}, 0, "00", -1, "MAX.PRM", "", false, Mode::kCarryBack},
      {{"/o"}, 0, "00", -1, "MAX.PRM", "", false, Mode::kCarryBack},
      {{"-i", "-i"}, 0, "00", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-e"}, 0, "00", -1, "MAX.PRM", "", false, Mode::kExamine},
      {{"/E", "-e", "-n3", "-q"}, 3, "03", -1, "MAX.PRM", "", true,
       Mode::kExamine},
      {{"-n3", "-i"}, 3, "03", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-N10", "-i"}, 10, "0A", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-n254", "-i"}, 254, "FE", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-n5", "-n7", "-i"}, 7, "07", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-s3", "-i"}, 0, "00", 3, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-S-1", "-i"}, 0, "00", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-pC:\\MAX\\MAX.PRM", "-i"}, 0, "00", -1, "C:\\MAX\\MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-P", "-i"}, 0, "00", -1, "", "", false, Mode::kWriteDropFiles},
      {{"-dC:\\DOOR", "-i"}, 0, "00", -1, "MAX.PRM", "C:\\DOOR\\", false,
       Mode::kWriteDropFiles},
      {{"-DC:\\DOOR\\", "-i"}, 0, "00", -1, "MAX.PRM", "C:\\DOOR\\", false,
       Mode::kWriteDropFiles},
      {{"-dC:/DOOR/", "-i"}, 0, "00", -1, "MAX.PRM", "C:/DOOR/\\", false,
       Mode::kWriteDropFiles},
      {{"-dC:\\DOOR", "-d", "-i"}, 0, "00", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-q", "-o"}, 0, "00", -1, "MAX.PRM", "", true,
       Mode::kCarryBack},
      {{"-Qx", "-ixyz"}, 0, "00", -1, "MAX.PRM", "", true,
       Mode::kWriteDropFiles},
      // A value-taking letter alone takes the next argument, unless that
      // is an option; a "/" that begins a path is no option.
      {{"-n", "5", "-i"}, 5, "05", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-i", "-d", "/srv/bbs/doors/trivia"}, 0, "00", -1, "MAX.PRM",
       "/srv/bbs/doors/trivia\\", false, Mode::kWriteDropFiles},
      {{"-p", "MAX.PRM", "-s", "3", "/o"}, 0, "00", 3, "MAX.PRM", "", false,
       Mode::kCarryBack},
      {{"-d", "/q", "/i"}, 0, "00", -1, "MAX.PRM", "", true,
       Mode::kWriteDropFiles},
      {{"-d", "/I"}, 0, "00", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-i", "-d", "/Q2"}, 0, "00", -1, "MAX.PRM", "/Q2\\", false,
       Mode::kWriteDropFiles},
      {{"-i", "-d", ""}, 0, "00", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      {{"-i", "-d"}, 0, "00", -1, "MAX.PRM", "", false,
       Mode::kWriteDropFiles},
      // clang-format on
  };
  for (const auto& c : cases) {
    std::string trace;
    for (auto arg : c.args) trace.append(arg).append(" ");
    SCOPED_TRACE(trace);
    RunOptions options;
    // A refused line ends the test here, since the fields below would mean nothing.
    ASSERT_TRUE(parse(c.args, &options).ok());
    EXPECT_EQ(options.task_number, c.task_number);
    EXPECT_EQ(options.task_text, c.task_text);
    EXPECT_EQ(options.port_override, c.port);
    EXPECT_EQ(options.config_path, c.config_path);
    EXPECT_EQ(options.directory, c.directory);
    EXPECT_EQ(options.quiet, c.quiet);
    EXPECT_EQ(options.mode, c.mode);
  }
}

// The first argument found wrong decides the failure: "-i -o -n300" is kBothDirections, "-n300 -i
// -o" is kTaskNumberTooHigh. Checks that need the whole line come after that: a missing mode, and
// -k with -e, which is why "-e -k -x" reports the unknown letter. Unknown drop-file names come
// last of all.
TEST(ParseCommandLine, FailureTableInArgumentOrder) {
  static const struct {
    std::vector<std::string_view> args;
    Failure failure;
  } cases[] = {
      {{}, Failure::kUsage},
      {{"i"}, Failure::kUsage},  // no option sign
      {{""}, Failure::kUsage},
      {{"-i", "x"}, Failure::kUsage},         // a bare word after a good option
      {{"-i", "-p", "/H"}, Failure::kUsage},  // /H is the help option
      {{"-i", "-dX", "Y"}, Failure::kUsage},  // -dX has its value
      // "-5" is no value: it is an option, with an unknown letter.
      {{"-p", "-5", "-i"}, Failure::kCommandLineError},
      {{"-n", "-5", "-i"}, Failure::kBadTaskNumber},  // -n has no value
      {{"-?"}, Failure::kUsage},
      {{"/?"}, Failure::kUsage},
      {{"-h", "-i"}, Failure::kUsage},
      {{"-H"}, Failure::kUsage},
      {{"-x"}, Failure::kCommandLineError},
      {{"-"}, Failure::kCommandLineError},
      {{"/"}, Failure::kCommandLineError},
      {{"-i", "-z"}, Failure::kCommandLineError},
      {{"-i", "-o"}, Failure::kBothDirections},
      {{"-o", "-I"}, Failure::kBothDirections},
      {{"-n255", "-i"}, Failure::kTaskNumberTooHigh},
      {{"-n300", "-i", "-o"}, Failure::kTaskNumberTooHigh},
      {{"-i", "-o", "-n300"}, Failure::kBothDirections},
      {{"-n300", "-x"}, Failure::kTaskNumberTooHigh},
      {{"-x", "-n300"}, Failure::kCommandLineError},
      {{"-i", "-?", "-o"}, Failure::kUsage},
      {{"-n3"}, Failure::kNoDirection},
      {{"-nabc", "-i", "-o"}, Failure::kBadTaskNumber},
      {{"-i", "-o", "-nabc"}, Failure::kBothDirections},
      {{"-s", "/O"}, Failure::kBadPortNumber},  // /O is no value
      {{"-sCOM2", "-x"}, Failure::kBadPortNumber},
      {{"-q"}, Failure::kNoDirection},
      // -f: every name must be one the program knows.
      {{"-fNOTES.TXT", "-i"}, Failure::kUnknownDropFile},
      {{"-i", "-fDOOR.SYS,NOTES.TXT"}, Failure::kUnknownDropFile},
      {{"-i", "-fDOOR.SYS,"}, Failure::kUnknownDropFile},  // empty name
      {{"-i", "-f,DOOR.SYS"}, Failure::kUnknownDropFile},
      {{"-i", "-fDOOR.SYS;CHAIN.TXT"}, Failure::kUnknownDropFile},
      {{"-i", "-fDOOR"}, Failure::kUnknownDropFile},
      {{"-i", "-fDOOR.SYS.BAK"}, Failure::kUnknownDropFile},
      {{"-i", "-f"}, Failure::kUnknownDropFile},  // the last argument
      {{"-f", "-i"}, Failure::kUnknownDropFile},  // -i is no value
      {{"-f", "/o"}, Failure::kUnknownDropFile},  // nor is /o
      {{"-i", "-f", "/srv/DOOR.SYS"}, Failure::kUnknownDropFile},
      // The names are resolved once the command line is read whole.
      {{"-fNOTES.TXT"}, Failure::kNoDirection},
      // -c: a handle from 0 to 2,147,483,647 in decimal digits.
      {{"-c-1", "-i"}, Failure::kBadConnectionHandle},
      {{"-c2147483648", "-i"}, Failure::kBadConnectionHandle},
      {{"-c4294967303", "-i"}, Failure::kBadConnectionHandle},  // 2^32 + 7
      {{"-c12345678901", "-i"}, Failure::kBadConnectionHandle},
      {{"-cabc", "-i"}, Failure::kBadConnectionHandle},
      {{"-c7x", "-i"}, Failure::kBadConnectionHandle},
      {{"-c+7", "-i"}, Failure::kBadConnectionHandle},
      {{"-c 7", "-i"}, Failure::kBadConnectionHandle},
      {{"-c", "-i"}, Failure::kBadConnectionHandle},  // empty
      {{"-i", "-c"}, Failure::kBadConnectionHandle},
      {{"-c", "-1", "-i"}, Failure::kBadConnectionHandle},  // -1 is no value
      {{"-cabc"}, Failure::kBadConnectionHandle},
      // In argument order with the other checks.
      {{"-fNOTES.TXT", "-n300", "-i"}, Failure::kTaskNumberTooHigh},
      {{"-n300", "-fNOTES.TXT", "-i"}, Failure::kTaskNumberTooHigh},
      {{"-cabc", "-fNOTES.TXT", "-i"}, Failure::kBadConnectionHandle},
      {{"-i", "-o", "-cabc"}, Failure::kBothDirections},
      {{"-n-1", "-cabc", "-i"}, Failure::kBadTaskNumber},
      {{"-fDOOR.SYS", "-x"}, Failure::kCommandLineError},
      // -e with another mode, in either order; -i with -o keeps its own.
      {{"-e", "-i"}, Failure::kMoreThanOneMode},
      {{"-O", "/E"}, Failure::kMoreThanOneMode},
      {{"-i", "-o", "-e"}, Failure::kBothDirections},
      {{"-e", "-i", "-o"}, Failure::kMoreThanOneMode},
      // -e takes no -k, given before or after it.
      {{"-e", "-k"}, Failure::kOptionNotForMode},
      {{"-K", "-e"}, Failure::kOptionNotForMode},
      {{"-e", "-k", "-x"}, Failure::kCommandLineError},
      {{"-e", "-k", "-fNOTES.TXT"}, Failure::kOptionNotForMode},
      {{"-d", "/e", "-i"}, Failure::kMoreThanOneMode},  // /e is no value
  };
  for (const auto& c : cases) {
    std::string trace;
    // The brackets make an empty argument visible: the row {""} is traced as "[] ", the row {} as
    // nothing.
    for (auto arg : c.args) trace.append("[").append(arg).append("] ");
    SCOPED_TRACE(trace);
    RunOptions options;
    std::vector<ChosenDropFile> chosen;
    // Both stages are run, because kUnknownDropFile comes from resolving the names and not from
    // reading the line.
    EXPECT_EQ(parse_and_choose(c.args, &options, &chosen).failure, c.failure);
  }
}

// -k takes no value, and is no value of an option before it.
TEST(ParseCommandLine, KeepDropFiles) {
  static const struct {
    std::vector<std::string_view> args;
    bool keep;
    // Shows whether -d took the argument after it. "/k" is the option, so the directory stays
    // empty and keep is set; "/kept" is a path, so it becomes "/kept\" and keep stays false.
    const char* directory;
  } cases[] = {
      {{"-o"}, false, ""},
      {{"-o", "-k"}, true, ""},
      {{"/K", "-o"}, true, ""},
      {{"-kx", "-o"}, true, ""},
      {{"-d", "/k", "-o"}, true, ""},
      {{"-d", "-k", "-o"}, true, ""},
      {{"-d", "/kept", "-o"}, false, "/kept\\"},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (auto arg : c.args) trace.append(arg).append(" ");
    SCOPED_TRACE(trace);
    RunOptions options;
    ASSERT_TRUE(parse(c.args, &options).ok());
    EXPECT_EQ(options.keep_drop_files, c.keep);
    EXPECT_EQ(options.directory, c.directory);
  }
}

TEST(ParseCommandLine, DropFilesAndConnectionHandle) {
  // Lies outside the accepted handles, which begin at 0, so it cannot be mistaken for one.
  constexpr std::int64_t kNone = -1;
  static const struct {
    std::vector<std::string_view> args;
    // The files the run writes besides EXITINFO.BBS, first, and
    // DORINFO1.DEF, last, in the order written.
    std::vector<std::string> between;
    std::int64_t handle;  // kNone: no -c
  } cases[] = {
      {{"-i"}, {}, kNone},
      {{"-fDOOR.SYS,door32.sys", "-i"}, {"DOOR.SYS", "door32.sys"}, kNone},
      {{"-f", "chain.txt", "-i"}, {"chain.txt"}, kNone},
      {{"-fDOOR.SYS", "-fCallInfo.Bbs", "-o"},
       {"DOOR.SYS", "CallInfo.Bbs"},
       kNone},
      // Named twice: once, in the case of the last naming.
      {{"-fDOOR.SYS", "-fdoor.sys", "-i"}, {"door.sys"}, kNone},
      {{"-fdoor.sys", "-fDoor.sys", "-i"}, {"Door.sys"}, kNone},
      {{"-fDOOR.SYS,DOOR.SYS", "-i"}, {"DOOR.SYS"}, kNone},
      {{"/FCHAIN.TXT", "-i"}, {"CHAIN.TXT"}, kNone},
      {{"-fCALLINFO.BBS,CHAIN.TXT,DOOR32.SYS,DOOR.SYS", "-i"},
       {"DOOR.SYS", "DOOR32.SYS", "CHAIN.TXT", "CALLINFO.BBS"},
       kNone},
      // EXITINFO.BBS and DORINFO1.DEF are known and change nothing.
      {{"-fEXITINFO.BBS", "-i"}, {}, kNone},
      {{"-fDORINFO1.DEF,EXITINFO.BBS", "-i"}, {}, kNone},
      {{"-fEXITINFO.BBS,DOOR32.SYS", "-i"}, {"DOOR32.SYS"}, kNone},
      {{"-c7", "-i"}, {}, 7},
      {{"-c", "7", "-i"}, {}, 7},
      {{"-C0", "-i"}, {}, 0},
      {{"/c2147483647", "-i"}, {}, 2147483647},
      {{"-c5", "-c9", "-i"}, {}, 9},
      {{"-i", "-c", "7", "-f", "DOOR32.SYS"}, {"DOOR32.SYS"}, 7},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (auto arg : c.args) trace.append(arg).append(" ");
    SCOPED_TRACE(trace);
    RunOptions options;
    std::vector<ChosenDropFile> chosen;
    ASSERT_TRUE(parse_and_choose(c.args, &options, &chosen).ok());
    // The 2 stands for EXITINFO.BBS and DORINFO1.DEF, present even when no -f is given. This must
    // end the test on a mismatch, because the indexing below relies on the size.
    ASSERT_EQ(chosen.size(), c.between.size() + 2);
    EXPECT_EQ(chosen.front().name, "EXITINFO.BBS");
    EXPECT_EQ(chosen.back().name, "DORINFO1.DEF");
    for (std::size_t i = 0; i < c.between.size(); ++i) {
      // The + 1 steps over EXITINFO.BBS at the front. The comparison minds case, so it also proves
      // that a name keeps the letters it was typed with.
      EXPECT_EQ(chosen[i + 1].name, c.between[i]);
    }
    // Absence is told by the empty optional and not by a number, since 0 is a valid handle.
    if (c.handle == kNone) {
      EXPECT_FALSE(options.connection_handle.has_value());
    } else {
      // Reading an empty optional is undefined, so the test has to stop here if there is no value.
      ASSERT_TRUE(options.connection_handle.has_value());
      EXPECT_EQ(*options.connection_handle, c.handle);
    }
  }
}

// The limit applies to the path as stored: the option letters do not count, but the "\" added to a
// directory does. So 254 characters without a "\" just fit, and 255 without one make 256 and are
// refused.
TEST(ParseCommandLine, RefusesPathsLongerThan255Characters) {
  const std::string path_255(255, 'p');
  const std::string path_256(256, 'p');
  const std::string dir_254(254, 'd');
  const std::string dir_255(255, 'd');
  static const struct {
    std::string config;
    std::string directory;
    bool ok;
    std::string named;  // the path the message names
  } cases[] = {
      {path_255, "", true, ""},
      {path_256, "", false, path_256},
      {"MAX.PRM", dir_254, true, ""},  // 255 with its "\"
      {"MAX.PRM", dir_255, false, dir_255 + "\\"},
      {"MAX.PRM", std::string(254, 'd') + "\\", true, ""},
  };
  for (const auto& c : cases) {
    // The lengths are traced in place of the texts, which would fill the message with hundreds of
    // equal letters.
    SCOPED_TRACE(c.config.size());
    SCOPED_TRACE(c.directory.size());
    // The arguments are passed as views, so the joined strings are kept in variables that outlive
    // the call.
    const std::string p = "-p" + c.config;
    // With an empty directory this is a bare "-d". The "-i" after it is an option and not its
    // value, so the directory stays empty.
    const std::string d = "-d" + c.directory;
    RunOptions options;
    const Status status = parse({p, d, "-i"}, &options);
    EXPECT_EQ(status.ok(), c.ok);
    if (!c.ok) {
      EXPECT_EQ(status.failure, Failure::kPathTooLong);
      EXPECT_EQ(status.path, c.named);
    }
  }
}

// The last-user file lies under the system path and the drop files under the -d directory; neither
// setting moves the other's files.
TEST(BuildPaths, LastUserAndExitInformationPaths) {
  static const struct {
    std::vector<std::string_view> args;
    // Joined to the file name with a "\" unless it is empty or ends in one. As with -d, a final
    // "/" does not count: "/srv/max/" gives "/srv/max/\LASTUSER.BBS".
    const char* system_path;
    // Task 0 uses LASTUSER.BBS. Another task puts its two hexadecimal digits in place of "ER": 3
    // gives LASTUS03.BBS, 254 gives LASTUSFE.BBS.
    const char* last_user;
    const char* exit_info;
    const char* door_info;
  } cases[] = {
      {{"-i"},
       "C:\\MAX",
       "C:\\MAX\\LASTUSER.BBS",
       "EXITINFO.BBS",
       "DORINFO1.DEF"},
      {{"-i"},
       "C:\\MAX\\",
       "C:\\MAX\\LASTUSER.BBS",
       "EXITINFO.BBS",
       "DORINFO1.DEF"},
      {{"-i"}, "", "LASTUSER.BBS", "EXITINFO.BBS", "DORINFO1.DEF"},
      {{"-i"},
       "/srv/max/",
       "/srv/max/\\LASTUSER.BBS",
       "EXITINFO.BBS",
       "DORINFO1.DEF"},
      {{"-n0", "-i"},
       "C:\\MAX",
       "C:\\MAX\\LASTUSER.BBS",
       "EXITINFO.BBS",
       "DORINFO1.DEF"},
      {{"-n3", "-dC:\\DOOR", "-i"},
       "C:\\MAX",
       "C:\\MAX\\LASTUS03.BBS",
       "C:\\DOOR\\EXITINFO.BBS",
       "C:\\DOOR\\DORINFO1.DEF"},
      {{"-n10", "-i"}, "", "LASTUS0A.BBS", "EXITINFO.BBS", "DORINFO1.DEF"},
      {{"-n254", "-i"}, "M", "M\\LASTUSFE.BBS", "EXITINFO.BBS", "DORINFO1.DEF"},
      {{"-dC:\\DOOR\\", "-i"},
       "M",
       "M\\LASTUSER.BBS",
       "C:\\DOOR\\EXITINFO.BBS",
       "C:\\DOOR\\DORINFO1.DEF"},
      {{"-d", "-i"}, "M", "M\\LASTUSER.BBS", "EXITINFO.BBS", "DORINFO1.DEF"},
      {{"-dC:/DOOR/", "-i"},
       "M",
       "M\\LASTUSER.BBS",
       "C:/DOOR/\\EXITINFO.BBS",
       "C:/DOOR/\\DORINFO1.DEF"},
  };
  for (const auto& c : cases) {
    std::string trace;
    for (auto arg : c.args) trace.append(arg).append(" ");
    // The system path is part of the trace because several rows have the same arguments and differ
    // in it alone.
    SCOPED_TRACE(trace + c.system_path);
    RunOptions options;
    ASSERT_TRUE(parse(c.args, &options).ok());
    RunPaths paths;
    ASSERT_TRUE(paths_of(options, c.system_path, &paths).ok());
    EXPECT_EQ(paths.last_user, c.last_user);
    // Taking back() of an empty vector is undefined, so the test stops here if there are no drop
    // files.
    ASSERT_FALSE(paths.drop_files.empty());
    // Handed to both calls below, so the first result is compared before the second call can
    // overwrite it.
    std::string path;
    EXPECT_EQ(drop_file_path(paths, exit_info_drop_file(paths), &path),
              c.exit_info);
    // DORINFO1.DEF is the last file in the chosen order, whatever -f adds before it.
    EXPECT_EQ(drop_file_path(paths, paths.drop_files.back(), &path),
              c.door_info);
  }
}

// Paths are measured again once a file name is joined on, because a directory short enough for the
// command line can still grow past the limit here.
TEST(BuildPaths, RefusesABuiltPathLongerThan255Characters) {
  // Used without parsing a command line: the defaults stand for task 0 and an empty directory,
  // which is why LASTUSER.BBS is the name expected below.
  RunOptions options;
  RunPaths paths;
  // 242 + "\" + "LASTUSER.BBS" is 255 characters; one more is too many.
  EXPECT_TRUE(paths_of(options, std::string(242, 's'), &paths).ok());
  const Status status = paths_of(options, std::string(243, 's'), &paths);
  EXPECT_EQ(status.failure, Failure::kPathTooLong);
  // The status names the whole refused path, 243 + 1 + 12 = 256 characters, and not just the
  // system path.
  EXPECT_EQ(status.path, std::string(243, 's') + "\\LASTUSER.BBS");

  // Set directly, so the closing "\" that the command line would add has to be written out. At 244
  // characters the directory itself is within the limit.
  options.directory = std::string(243, 'd') + "\\";  // 256 with EXITINFO.BBS
  // The short system path keeps the last-user file within the limit, so the failure must come from
  // the directory.
  const Status directory_status = paths_of(options, "M", &paths);
  EXPECT_EQ(directory_status.failure, Failure::kPathTooLong);
  // DORINFO1.DEF is as long as EXITINFO.BBS and would be refused too; the path reported is that of
  // the first file in the order.
  EXPECT_EQ(directory_status.path, options.directory + "EXITINFO.BBS");
}

}  // namespace
}  // namespace varnex
