// The shell examples of a door session, taken from the README and the
// manual page as printed and run under sh with the built program on PATH:
// a sysop who copies one changes where the BBS is, nothing else. The door
// writes its changes back as the most used door kit does, and the
// caller's record must take them.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "base/version.h"
#include "support/document_examples.h"
#include "support/example_bbs.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex::testing {
namespace {

namespace fs = std::filesystem;

class ShellExample : public ExampleBbs {
 protected:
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
};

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
    bool record_changed;  // the door's change reached the record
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
       false,
       {": STAMP VNX03 Door ended with status 0\n",
        "! STAMP VNX03 Error opening @/doors/trivia/node3/EXITINFO.BBS  No "
        "such file or directory\n"
        "+ STAMP VNX03 End, status 1\n"}},
      {"no node", false, "", {}, 2, false, false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    lay_out_bbs(3);
    write_readme_script();
    if (c.without_config) fs::remove(dir_ / "max/MAX.PRM");
    const std::string before = record();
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
      const std::string text = logged(read_document(log));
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
      // The links the kit needs stay for the next session.
      EXPECT_EQ(fs::read_symlink(dir_ / "doors/trivia/node3/exitinfo.bbs"),
                "EXITINFO.BBS");
      EXPECT_EQ(fs::read_symlink(dir_ / "doors/trivia/node3/dorinfo1.def"),
                "DORINFO1.DEF");
    }
    EXPECT_EQ(result.out, "");
    const fs::path seen = dir_ / "doors/trivia/SEEN.DEF";
    EXPECT_EQ(fs::exists(seen), c.door_ran);
    if (c.door_ran) {
      EXPECT_EQ(door_was_given(), kSampleDoorInfo);
    }
    EXPECT_EQ(record(), c.record_changed ? with_door_change(before) : before);
  }
}

TEST_F(ShellExample, ReadmeScriptAppendsEachSessionToTheNodesLog) {
  lay_out_bbs(1);
  write_readme_script();
  ASSERT_EQ(run_script("trivia.sh", {"1"}).status, 0);
  ASSERT_EQ(run_script("trivia.sh", {"1"}).status, 0);
  const std::string text =
      logged(read_document(dir_ / "doors/trivia/node1.log"));
  const std::string begin =
      "+ STAMP VNX01 Begin, varnex " VARNEX_VERSION " -r\n";
  const std::string end = "+ STAMP VNX01 End, status 0\n";
  EXPECT_TRUE(text.starts_with(begin)) << text;
  EXPECT_NE(text.find(end + begin), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with(end)) << text;
}

TEST_F(ShellExample, ManualPageSessionRunsAsPrinted) {
  const std::string session = manual_example("EXAMPLES", "/srv/bbs");
  ASSERT_NE(session, "") << "no session under /srv/bbs in the manual's "
                            "EXAMPLES";
  // The links for the door kit, which the page says to make once.
  const std::string links = manual_example("FILE NAMES ON LINUX", "ln -s");
  ASSERT_NE(links, "") << "no links in the manual's FILE NAMES ON LINUX";
  const struct {
    const char* what;
    bool without_config;
    int status;
    bool door_ran;
    const char* err;  // "@" is the scratch directory
  } cases[] = {
      {"a door session: the record takes the door's change", false, 0, true,
       ""},
      {"no MAX.PRM: the door is not started", true, 255, false,
       "Error: Unable to open @/max/MAX.PRM\n  No such file or directory\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const auto& entry : fs::directory_iterator(dir_)) {
      fs::remove_all(entry.path());
    }
    lay_out_bbs(3);
    // Made once by the sysop, as the page says.
    fs::create_directories(dir_ / "doors/trivia/node3");
    write("links.sh", links);
    const ProcessResult made = run_script_in("doors/trivia/node3", "links.sh");
    ASSERT_EQ(made.status, 0) << made.err;
    write_script("session.sh", session);
    if (c.without_config) fs::remove(dir_ / "max/MAX.PRM");
    const std::string before = record();

    const ProcessResult result = run_script("session.sh", {});
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err,
              std::regex_replace(c.err, std::regex("@"), dir_.string()));
    const fs::path seen = dir_ / "doors/trivia/SEEN.DEF";
    EXPECT_EQ(fs::exists(seen), c.door_ran);
    if (c.door_ran) {
      EXPECT_EQ(door_was_given(), kSampleDoorInfo);
    }
    EXPECT_EQ(record(), c.door_ran ? with_door_change(before) : before);
  }
}

// The README's way to try the script before the BBS is there: the sample
// system's command as printed, and a door that shows its drop file.
TEST_F(ShellExample, ReadmeScriptRunsOnTheSampleSystemItNames) {
  const std::string readme = read_document(VARNEX_README);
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
  EXPECT_NE(logged(read_document(dir_ / "doors/trivia/node1.log"))
                .find(": STAMP VNX01 Door ended with status 0\n"),
            std::string::npos);
}

}  // namespace
}  // namespace varnex::testing
