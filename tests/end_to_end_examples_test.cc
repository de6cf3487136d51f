// The shell examples of a door session, taken from the README and the
// manual page as printed and run under sh with the built program on PATH:
// a sysop who copies one changes where the BBS is, nothing else.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <vector>

#include "sample_system.h"
#include "support/process.h"
#include "support/program_test.h"
#include "support/scratch_test.h"
#include "version.h"

namespace varnex::testing {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The fenced block after the README's marker line for `name`, or "" when
// there is none.
std::string readme_example(const std::string& name) {
  const std::string readme = read_file(VARNEX_README);
  const std::string marker = "<!-- example: " + name + " -->\n";
  const std::size_t at = readme.find(marker);
  if (at == std::string::npos) return "";
  const std::size_t open = readme.find('\n', at + marker.size());
  const std::size_t close = readme.find("\n```\n", open);
  if (open == std::string::npos || close == std::string::npos) return "";
  return readme.substr(open + 1, close - open);
}

// The manual page's example under EXAMPLES as man shows it, each escaped
// minus and backslash of the page as the character itself.
std::string manual_example() {
  const std::string page = read_file(VARNEX_MANUAL_PAGE);
  const std::size_t section = page.find("\n.SH EXAMPLES\n");
  if (section == std::string::npos) return "";
  const std::size_t open = page.find("\n.EX\n", section);
  const std::size_t close = page.find("\n.EE\n", open);
  if (open == std::string::npos || close == std::string::npos) return "";
  std::string text = page.substr(open + 5, close - open - 4);
  text = std::regex_replace(text, std::regex("\\\\-"), "-");
  return std::regex_replace(text, std::regex("\\\\e"), "\\");
}

class ShellExample : public ScratchTest {
 protected:
  // A BBS under the scratch directory as the examples expect it: MAX.PRM
  // and the record of task `task` in max/, the door in doors/trivia/, the
  // program in bin/. No drop directory: the README's script makes it.
  void lay_out_bbs(int task) {
    fs::create_directories(dir_ / "max");
    fs::create_directories(dir_ / "doors/trivia");
    fs::create_directories(dir_ / "bin");
    write("max/MAX.PRM",
          make_prm_image(sample_prm_fields((dir_ / "max").string() + "/")));
    char record[16];
    std::snprintf(record, sizeof record, "LASTUS%02X.BBS", task);
    record_path_ = dir_ / "max" / record;
    write("max/" + std::string(record), file_bytes(sample_caller()));
    fs::copy_file(VARNEX_BINARY, dir_ / "bin/varnex");
    fs::copy_file(VARNEX_EXAMPLE_DOOR, dir_ / "doors/trivia/trivia");
  }

  // The README's script in trivia.sh, with the BBS in the scratch
  // directory.
  void write_readme_script() {
    const std::string script = readme_example("trivia.sh");
    const std::string site = "\nbbs=/srv/bbs\n";
    ASSERT_NE(script.find(site), std::string::npos)
        << "the script no longer sets bbs=/srv/bbs:\n"
        << script;
    std::string here = script;
    here.replace(here.find(site), site.size(), "\nbbs=" + dir_.string() + "\n");
    write("trivia.sh", here);
  }

  // Runs `script` (a file in the scratch directory) under sh with `args`.
  ProcessResult run_script(const std::string& script,
                           const std::vector<std::string>& args,
                           const std::string& door_removes = "") {
    std::vector<std::string> argv = {
        "/usr/bin/env", "PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin"};
    if (!door_removes.empty()) {
      argv.push_back("VARNEX_TEST_DOOR_REMOVES=" + door_removes);
    }
    argv.push_back("sh");
    argv.push_back(script);
    argv.insert(argv.end(), args.begin(), args.end());
    ProcessOptions options;
    options.directory = dir_.string();
    return run_process(argv, options);
  }

  fs::path record_path_;
};

// The DORINFO1.DEF of the sample caller: what the door must be given.
constexpr char kSampleDoorInfo[] =
    "The Lighthouse BBS\r\nErik\r\nJohan Sandberg\r\nCOM2\r\n"
    "38400 BAUD,N,8,1\r\n 0\r\nAnna\r\nMaria Lindqvist\r\n"
    "Sundsvall, Vasternorrland\r\n1\r\n60\r\n47\r\n-1\r\n";

// The node's log as varnex writes it, its time stamps masked.
std::string logged(const std::string& log) { return with_stamps_named(log); }

TEST_F(ShellExample, ReadmeScriptRunsAsPrinted) {
  const std::string script = readme_example("trivia.sh");
  ASSERT_FALSE(script.empty()) << "no trivia.sh example in " VARNEX_README;
  EXPECT_EQ(script.rfind("#!/bin/sh\n", 0), 0u) << script;

  const struct {
    const char* what;
    bool without_config;
    const char* door_removes;  // below the scratch directory
    std::vector<std::string> args;
    int status;
    bool door_ran;
    // Lines the node's log holds, in order ("@" is the scratch
    // directory), or nullptr for no log.
    std::vector<std::string> log;
  } cases[] = {
      {"a door session",
       false,
       "",
       {"3"},
       0,
       true,
       {"+ STAMP VNX03 Begin, varnex " VARNEX_VERSION " -r\n",
        ": STAMP VNX03 Door started: @/doors/trivia/trivia "
        "node3/DORINFO1.DEF\n",
        ": STAMP VNX03 Door ended with status 0\n",
        "+ STAMP VNX03 End, status 0\n"}},
      {"no MAX.PRM: the door is not started",
       true,
       "",
       {"3"},
       255,
       false,
       {"+ STAMP VNX03 Begin, varnex " VARNEX_VERSION " -r\n"
        "! STAMP VNX03 Error: Unable to open @/max/MAX.PRM  No such file or "
        "directory\n"
        "+ STAMP VNX03 End, status 255\n"}},
      {"the door removed EXITINFO.BBS",
       false,
       "doors/trivia/node3/EXITINFO.BBS",
       {"3"},
       1,
       true,
       {": STAMP VNX03 Door ended with status 0\n",
        "! STAMP VNX03 Error opening @/doors/trivia/node3/EXITINFO.BBS  No "
        "such file or directory\n"
        "+ STAMP VNX03 End, status 1\n"}},
      {"no node", false, "", {}, 2, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    lay_out_bbs(3);
    write_readme_script();
    if (c.without_config) fs::remove(dir_ / "max/MAX.PRM");
    const std::string record = read_file(record_path_);
    const std::string removes =
        *c.door_removes ? (dir_ / c.door_removes).string() : "";

    const ProcessResult result = run_script("trivia.sh", c.args, removes);
    EXPECT_EQ(result.status, c.status) << result.err;
    const fs::path log = dir_ / "doors/trivia/node3.log";
    if (c.log.empty()) {
      EXPECT_EQ(result.err, "usage: trivia.sh NODE\n");
      EXPECT_FALSE(fs::exists(log));
      EXPECT_FALSE(fs::exists(dir_ / "doors/trivia/node"));
    } else {
      EXPECT_EQ(result.err, "");
      const std::string text = logged(read_file(log));
      std::size_t at = 0;
      for (const std::string& line : c.log) {
        const std::string expected =
            std::regex_replace(line, std::regex("@"), dir_.string());
        const std::size_t found = text.find(expected, at);
        EXPECT_NE(found, std::string::npos) << expected << "\nin\n" << text;
        if (found != std::string::npos) at = found + expected.size();
      }
      EXPECT_EQ(at, text.size()) << text;
      EXPECT_TRUE(fs::is_directory(dir_ / "doors/trivia/node3"));
    }
    EXPECT_EQ(result.out, "");
    const fs::path seen = dir_ / "doors/trivia/SEEN.DEF";
    EXPECT_EQ(fs::exists(seen), c.door_ran);
    if (c.door_ran) {
      EXPECT_EQ(read_file(seen), kSampleDoorInfo);
    }
    // The door changed nothing: the caller's record is as it was.
    EXPECT_EQ(read_file(record_path_), record);
  }
}

TEST_F(ShellExample, ReadmeScriptAppendsEachSessionToTheNodesLog) {
  lay_out_bbs(1);
  write_readme_script();
  ASSERT_EQ(run_script("trivia.sh", {"1"}).status, 0);
  ASSERT_EQ(run_script("trivia.sh", {"1"}).status, 0);
  const std::string text = logged(read_file(dir_ / "doors/trivia/node1.log"));
  const std::string begin =
      "+ STAMP VNX01 Begin, varnex " VARNEX_VERSION " -r\n";
  const std::string end = "+ STAMP VNX01 End, status 0\n";
  EXPECT_TRUE(text.starts_with(begin)) << text;
  EXPECT_NE(text.find(end + begin), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(end)) << text;
}

TEST_F(ShellExample, ManualPageSessionRunsAsPrinted) {
  const std::string session = manual_example();
  ASSERT_NE(session.find("/srv/bbs"), std::string::npos)
      << "no session under /srv/bbs in the manual's EXAMPLES:\n"
      << session;
  const struct {
    const char* what;
    bool without_config;
    int status;
    bool door_ran;
    const char* err;  // "@" is the scratch directory
  } cases[] = {
      {"a door session", false, 0, true, ""},
      {"no MAX.PRM: the door is not started", true, 255, false,
       "Error: Unable to open @/max/MAX.PRM\n  No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    lay_out_bbs(3);
    // Made once by the sysop.
    fs::create_directories(dir_ / "doors/trivia/node3");
    write("session.sh",
          std::regex_replace(session, std::regex("/srv/bbs"), dir_.string()));
    if (c.without_config) fs::remove(dir_ / "max/MAX.PRM");
    const std::string record = read_file(record_path_);

    const ProcessResult result = run_script("session.sh", {});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              std::regex_replace(c.err, std::regex("@"), dir_.string()));
    const fs::path seen = dir_ / "doors/trivia/SEEN.DEF";
    EXPECT_EQ(fs::exists(seen), c.door_ran);
    if (c.door_ran) {
      EXPECT_EQ(read_file(seen), kSampleDoorInfo);
    }
    EXPECT_EQ(read_file(record_path_), record);
  }
}

// The README's way to try the script before the BBS is there: the sample
// system's command as printed, and a door that shows its drop file.
TEST_F(ShellExample, ReadmeScriptRunsOnTheSampleSystemItNames) {
  const std::string readme = read_file(VARNEX_README);
  const std::string command = "varnex-sample --task 1 /srv/bbs/max";
  ASSERT_NE(readme.find("`" + command + "`"), std::string::npos)
      << "the README no longer names " << command;
  fs::create_directories(dir_ / "doors/trivia");
  fs::create_directories(dir_ / "bin");
  fs::copy_file(VARNEX_BINARY, dir_ / "bin/varnex");
  write("doors/trivia/trivia", "#!/bin/sh\ncat \"$1\"\n");
  fs::permissions(dir_ / "doors/trivia/trivia", fs::perms::owner_exec,
                  fs::perm_options::add);
  write_readme_script();
  ProcessOptions options;
  options.directory = dir_.string();
  const ProcessResult sample = run_process(
      {VARNEX_SAMPLE_BINARY, "--task", "1", (dir_ / "max").string()}, options);
  ASSERT_EQ(sample.status, 0) << sample.err;

  const ProcessResult result = run_script("trivia.sh", {"1"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.out, kSampleDoorInfo);
  EXPECT_EQ(result.err, "");
  EXPECT_NE(logged(read_file(dir_ / "doors/trivia/node1.log"))
                .find(": STAMP VNX01 Door ended with status 0\n"),
            std::string::npos);
}

}  // namespace
}  // namespace varnex::testing
