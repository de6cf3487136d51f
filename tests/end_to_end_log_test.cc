// The log of the built program (-l): the lines of a door session as the
// nodes of a system append them to one file, and what becomes of a log
// that cannot be written. Every table runs on both Maximus generations.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/version.h"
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
using testing::with_stamps_named;

constexpr char kWarningForLog[] = "Warning: Unable to write node.log\n";

class LogEndToEnd : public testing::GenerationTest {
 protected:
  mode_t mode_of(const std::string& name) const {
    struct stat info = {};
    EXPECT_EQ(::lstat((dir_ / name).c_str(), &info), 0) << name;
    return info.st_mode & 07777;
  }
};

// The lines of `text`, each without its line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The status lines of a run's standard output as its log holds them: each
// "+ STAMP text" line as "+ STAMP VNXtt text", between the run's first and
// last lines.
std::string as_logged(const std::string& out, const std::string& task,
                      char mode, int status) {
  std::string log = "+ STAMP VNX" + task +
                    " Begin, varnex " VARNEX_VERSION " -" +
                    std::string(1, mode) + "\n";
  for (const std::string& line : lines_of(testing::without_stamps(out))) {
    if (line.empty()) continue;
    log += "+ STAMP VNX" + task + " " + line.substr(8) + "\n";
  }
  return log + "+ STAMP VNX" + task + " End, status " + std::to_string(status) +
         "\n";
}

// The log holds every status line, with or without -q, and every warning
// and error with its reason on the same line.
TEST_F(LogEndToEnd, ASessionsEventsWhateverQuietSays) {
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(generation(maximus3));
    lay_out(maximus3);
    const std::vector<std::string> common = {"-n3", "-ddoor", "-fDOOR.SYS",
                                             "-lnode.log"};
    std::vector<std::string> to_exit_info = common;
    to_exit_info.push_back("-i");
    const ProcessResult shown = varnex(to_exit_info);
    ASSERT_EQ(shown.status, 0) << shown.err;
    const std::string expected_i = as_logged(shown.out, "03", 'i', 0);
    EXPECT_EQ(with_stamps_named(read("node.log")), expected_i);

    // The same under -q: nothing on the screen, all in the log (a session
    // of its own).
    fs::remove(dir_ / "node.log");
    fs::remove(dir_ / "door/VARNEX.SES");
    to_exit_info.insert(to_exit_info.begin(), "-q");
    const ProcessResult quiet = varnex(to_exit_info);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.out, "");
    EXPECT_EQ(with_stamps_named(read("node.log")), expected_i);

    // Another node's run is refused, in the same log under its own task.
    const ProcessResult other =
        varnex({"-q", "-n2", "-ddoor", "-lnode.log", "-i"});
    EXPECT_EQ(other.status, 1);
    // A door that cut DOOR.SYS short: -o warns and carries the rest.
    write("door/DOOR.SYS", "COM1:\r\n");
    std::vector<std::string> to_last_user = common;
    to_last_user.push_back("-o");
    const ProcessResult back = varnex(to_last_user);
    EXPECT_EQ(back.status, 1);
    // The warning comes before the status lines of the record.
    std::string expected_o = as_logged(back.out, "03", 'o', 1);
    const std::string warning =
        "! STAMP VNX03 Warning: door/DOOR.SYS was not read back  not a "
        "complete door file\n";
    const std::size_t after_name = expected_o.find("Updating File Data");
    ASSERT_NE(after_name, std::string::npos) << back.out;
    expected_o.insert(expected_o.find('\n', after_name) + 1, warning);
    EXPECT_EQ(with_stamps_named(read("node.log")),
              expected_i +
                  "+ STAMP VNX02 Begin, varnex " VARNEX_VERSION
                  " -i\n"
                  "! STAMP VNX02 Error: door/VARNEX.SES holds the "
                  "door session of task 3  give every node its own "
                  "drop directory\n"
                  "+ STAMP VNX02 End, status 1\n" +
                  expected_o);
  }
}

// A log that cannot be written, or that the program must not write, is
// named once on standard error; the run does all else, with its status.
TEST_F(LogEndToEnd, ALogThatCannotBeWrittenNeverStopsTheRun) {
  static const struct {
    const char* what;
    void (*arrange)(LogEndToEnd& t);
    const char* log;
    const char* reason;
  } cases[] = {
      {"writable by others",
       [](LogEndToEnd& t) {
         t.write("node.log", "earlier\n");
         ASSERT_EQ(::chmod(t.path("node.log").c_str(), 0666), 0);
       },
       "node.log", "  writable by others\n"},
      {"with another hard link",
       [](LogEndToEnd& t) {
         t.write("node.log", "earlier\n");
         fs::create_hard_link(t.path("node.log"), t.path("copy.log"));
       },
       "node.log", "  has other hard links\n"},
      {"a directory",
       [](LogEndToEnd& t) { fs::create_directory(t.path("node.log")); },
       "node.log", "  Is a directory\n"},
      {"a FIFO",
       [](LogEndToEnd& t) {
         ASSERT_EQ(::mkfifo(t.path("node.log").c_str(), 0644), 0);
       },
       "node.log", "  not a regular file\n"},
      {"in a directory that is not there", [](LogEndToEnd&) {}, "logs/node.log",
       "  No such file or directory\n"},
  };
  for (const bool maximus3 : {false, true}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(generation(maximus3)) + ": " + c.what);
      lay_out(maximus3);
      c.arrange(*this);
      const fs::file_status before = fs::symlink_status(path("node.log"));
      const std::string earlier =
          fs::is_regular_file(before) ? read("node.log") : "";
      ProcessOptions options;
      options.time_limit_seconds = 10;
      const ProcessResult result =
          varnex({"-q", "-i", "-ddoor", std::string("-l") + c.log}, options);
      EXPECT_FALSE(result.timed_out);
      EXPECT_EQ(result.status, 0);
      EXPECT_EQ(result.err, std::string("Warning: Unable to write ") + c.log +
                                "\n" + c.reason);
      EXPECT_EQ(entries("door"),
                (std::vector<std::string>{"DORINFO1.DEF", "EXITINFO.BBS",
                                          "VARNEX.SES"}));
      EXPECT_EQ(fs::symlink_status(path("node.log")).type(), before.type());
      if (fs::is_regular_file(before)) {
        EXPECT_EQ(read("node.log"), earlier);
      }
    }
  }
}

// A new log is never writable by others, whatever the umask; an existing
// one keeps its mode, and a trusted link leads to the log it names.
TEST_F(LogEndToEnd, ModesOfNewAndExistingLogs) {
  lay_out(false);
  ProcessOptions open_umask;
  open_umask.umask = 0;
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-lnode.log"}, open_umask).status, 0);
  EXPECT_EQ(mode_of("node.log"), 0664u);

  ASSERT_EQ(::chmod(path("node.log").c_str(), 0640), 0);
  ASSERT_EQ(varnex({"-q", "-o", "-ddoor", "-lnode.log"}, open_umask).status, 0);
  EXPECT_EQ(mode_of("node.log"), 0640u);
  fs::create_symlink("node.log", path("link.log"));
  ASSERT_EQ(varnex({"-q", "-i", "-ddoor", "-llink.log"}).status, 0);
  EXPECT_TRUE(fs::is_symlink(path("link.log")));
  const std::vector<std::string> lines = lines_of(read("node.log"));
  ASSERT_FALSE(lines.empty());
  EXPECT_TRUE(lines.back().ends_with(" VNX00 End, status 0")) << lines.back();
  // An empty -l is no log.
  const std::vector<std::string> before = entries("");
  ASSERT_EQ(varnex({"-q", "-o", "-ddoor", "-l"}).status, 0);
  EXPECT_EQ(entries(""), before);
}

// One event is one line, whatever its texts hold: a control byte from the
// command line, a path or a record is a "?" in the log (a name's a blank,
// as on the screen), so no line feed or carriage return of theirs ends or
// splits a line and no escape reaches a terminal that shows the log. Each
// case's log is a plain session's with its own texts in place.
TEST_F(LogEndToEnd, ControlBytesFromOutsideNeitherSplitNorEndALine) {
  static const struct {
    const char* what;
    const char* drop_directory;
    const char* name;  // the caller's, when not the sample's
    std::vector<std::string> door_arguments;
    // The text of "Door started" and each text of the plain log as this
    // case's log holds it.
    const char* door_line;
    std::vector<std::pair<std::string, std::string>> replaced;
  } cases[] = {
      {"a line feed before a forged line",
       "door",
       nullptr,
       {"a\n+ 05 Jan 12:34:56 VNX00 Storing File Data for FORGED"},
       "Door started: /bin/true a?+ STAMP VNX00 Storing File Data for FORGED",
       {}},
      {"a carriage return ending the last argument",
       "door",
       nullptr,
       {"one", "two\r"},
       "Door started: /bin/true one two?",
       {}},
      {"a line feed ending the last argument",
       "door",
       nullptr,
       {"two\r\n"},
       "Door started: /bin/true two??",
       {}},
      {"an escape, a DEL and a tab",
       "door",
       nullptr,
       {"\x1b[2J", "del\x7f", "a\tb"},
       "Door started: /bin/true ?[2J del? a?b",
       {}},
      {"a drop directory with an escape and a line feed",
       "do\x1b[31m\nor",
       nullptr,
       {},
       "Door started: /bin/true",
       {{"door\\", "do?[31m?or\\"}}},
      {"a caller's name with a bell",
       "door",
       "Anna\aMaria",
       {},
       "Door started: /bin/true",
       {{"for Anna Maria Lindqvist", "for Anna Maria"}}},
  };
  for (const bool maximus3 : {false, true}) {
    SCOPED_TRACE(generation(maximus3));
    lay_out(maximus3);
    const std::vector<std::string> plain_session = {
        "-q", "-r", "-ddoor", "-lnode.log", "--", "/bin/true"};
    const ProcessResult plain = varnex(plain_session);
    ASSERT_EQ(plain.status, 0) << plain.err;
    const std::string plain_log = with_stamps_named(read("node.log"));
    ASSERT_NE(plain_log.find(": STAMP VNX00 Door started: /bin/true\n"),
              std::string::npos)
        << plain_log;
    for (const auto& c : cases) {
      SCOPED_TRACE(c.what);
      lay_out(maximus3);
      fs::create_directories(dir_ / c.drop_directory);
      if (c.name != nullptr) {
        LastUserRecord record = caller();
        set_sample_caller_name(record, c.name);
        write("max/LASTUSER.BBS", file_bytes(record));
      }
      std::vector<std::string> args = {
          "-q",         "-r", std::string("-d") + c.drop_directory,
          "-lnode.log", "--", "/bin/true"};
      args.insert(args.end(), c.door_arguments.begin(), c.door_arguments.end());
      const ProcessResult result = varnex(args);
      EXPECT_EQ(result.status, 0) << result.err;
      std::string expected = plain_log;
      const std::string door_line = "Door started: /bin/true\n";
      expected.replace(expected.find(door_line), door_line.size(),
                       std::string(c.door_line) + "\n");
      for (const auto& [from, to] : c.replaced) {
        for (std::size_t at = expected.find(from); at != std::string::npos;
             at = expected.find(from, at + to.size())) {
          expected.replace(at, from.size(), to);
        }
      }
      EXPECT_EQ(with_stamps_named(read("node.log")), expected);
    }
  }
}

// Nodes that share one log never mix their lines: each is appended whole.
TEST_F(LogEndToEnd, NodesSharingALogKeepTheirLinesWhole) {
  lay_out(false);
  std::string script;
  for (int task = 1; task <= 8; ++task) {
    const char digit = static_cast<char>('0' + task);
    write(std::string("max/LASTUS0") + digit + ".BBS",
          file_bytes(sample_caller()));
    fs::create_directories(path("node" + std::to_string(task)));
    script += std::string("'") + VARNEX_BINARY + "' -q -n" +
              std::to_string(task) + " -dnode" + std::to_string(task) +
              " -lshared.log -i & ";
  }
  script += "wait";
  ProcessOptions options;
  options.directory = dir_.string();
  const ProcessResult result =
      testing::run_process({"/bin/sh", "-c", script}, options);
  ASSERT_EQ(result.status, 0) << result.err;
  const std::regex line(
      "\\+ [0-3][0-9] [A-Z][a-z][a-z] [0-2][0-9]:[0-5][0-9]:[0-6][0-9] "
      "VNX0[1-8] [ -~]+");
  const std::vector<std::string> lines = lines_of(read("shared.log"));
  // Each run: Begin, five status lines, two files, End.
  EXPECT_EQ(lines.size(), 8u * 9u);
  for (const std::string& logged : lines) {
    EXPECT_TRUE(std::regex_match(logged, line)) << logged;
  }
}

}  // namespace
}  // namespace varnex
