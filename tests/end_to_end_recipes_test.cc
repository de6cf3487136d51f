// The README's one-line door session for Linux and the links it gives for
// the most used door kit, as printed, run under sh with the example door:
// that door reads the lower-case names and writes back to the upper-case
// ones as the kit does, so a recipe that loses its changes fails here.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/document_examples.h"
#include "support/example_bbs.h"
#include "support/process.h"

namespace varnex::testing {
namespace {

namespace fs = std::filesystem;

// What the README's examples begin with.
constexpr char kLinksHold[] = "ln -s EXITINFO.BBS exitinfo.bbs";
constexpr char kOneLineSessionHolds[] = "varnex -r -q \"-n$1\"";

constexpr std::size_t kMinutesOnLineAt = 162;  // LASTUSER.BBS, s16

class KitRecipe : public ExampleBbs {
 protected:
  // The sample system for task 3 and its node's drop directory, with the
  // README's links in it when `with_links`; the README's one-line session
  // in node.sh, `extra` put before its "--" and the door told `door_file`.
  void lay_out(bool with_links, const std::string& extra = "",
               const std::string& door_file = "DORINFO1.DEF") {
    lay_out_bbs(3);
    fs::create_directories(dir_ / "doors/trivia/node3");
    if (with_links) {
      const std::string links = readme_block_holding(kLinksHold);
      ASSERT_NE(links, "") << "no README block holds " << kLinksHold;
      write_script("links.sh", links);
      const ProcessResult made = run_script("links.sh", {});
      ASSERT_EQ(made.status, 0) << made.err;
    }
    std::string session = readme_block_holding(kOneLineSessionHolds);
    ASSERT_NE(session, "") << "no README block holds " << kOneLineSessionHolds;
    if (!extra.empty()) session.insert(session.find(" -- "), " " + extra);
    session.replace(session.rfind("DORINFO1.DEF"), door_file.size(), door_file);
    write_script("node.sh", session);
  }

  std::vector<std::string> node_files() const {
    return entries("doors/trivia/node3");
  }
};

TEST_F(KitRecipe, TheReadmesLinksCarryTheKitsChangesBack) {
  const struct {
    const char* what;
    bool with_links;
    const char* extra;      // options put before the session's "--"
    const char* door_file;  // the file the door is told
    const char* door_ended;
    const char* door_says;  // on standard error
    bool record_changed;
    // In the drop directory after -o, beside the lock file of -r.
    std::vector<std::string> left;
  } cases[] = {
      {"the README's links beside the upper-case files",
       true,
       "",
       "DORINFO1.DEF",
       "Door ended with status 0",
       "",
       true,
       {"VARNEX.LCK", "dorinfo1.def", "exitinfo.bbs"}},
      // The kit opens EXITINFO.BBS for update and cannot: -o finds the
      // file as -i wrote it, and ends with status 0 all the same.
      {"lower-case names alone: the kit writes nothing back",
       false,
       "-fexitinfo.bbs,dorinfo1.def",
       "dorinfo1.def",
       "Door ended with status 1",
       "example_door: cannot update node3/EXITINFO.BBS\n",
       false,
       {"VARNEX.LCK"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    lay_out(c.with_links, c.extra, c.door_file);
    const std::string before = record();
    const ProcessResult result = run_script("node.sh", {"3"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, c.door_says);
    EXPECT_NE(read("doors/trivia/node3.log").find(c.door_ended),
              std::string::npos)
        << read("doors/trivia/node3.log");
    EXPECT_EQ(door_was_given(), kSampleDoorInfo);
    EXPECT_EQ(record(), c.record_changed ? with_door_change(before) : before);
    EXPECT_EQ(node_files(), c.left);
  }
}

// The links stay, dangling, after -o; the next session's -i writes the
// files they lead to, and the door's change reaches the record again.
TEST_F(KitRecipe, TheLinksServeEverySessionOfTheNode) {
  lay_out(true);
  ASSERT_EQ(run_script("node.sh", {"3"}).status, 0);
  EXPECT_EQ(static_cast<unsigned char>(record()[kMinutesOnLineAt]), 25);
  const ProcessResult second = run_script("node.sh", {"3"});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(static_cast<unsigned char>(record()[kMinutesOnLineAt]), 37);
  EXPECT_EQ(node_files(), (std::vector<std::string>{
                              "VARNEX.LCK", "dorinfo1.def", "exitinfo.bbs"}));
  EXPECT_EQ(fs::read_symlink(dir_ / "doors/trivia/node3/exitinfo.bbs"),
            "EXITINFO.BBS");
}

// The README's DOSBox line, run by sh in the system directory (it names
// no MAX.PRM, so the one there is read), with the example door as a DOS
// program: DOS finds EXITINFO.BBS in any case, and the door updates it in
// place through DOSBox's drive.
TEST_F(KitRecipe, TheReadmesDosBoxLineCarriesTheDosDoorsChangeBack) {
#ifndef VARNEX_EXAMPLE_DOOR_DOS
  GTEST_SKIP() << "no DOS door: nasm or DOSBox was missing when the tests "
                  "were configured";
#else
  const std::string line = readme_block_holding("-- dosbox ");
  ASSERT_NE(line, "") << "no README block runs a door under dosbox";
  lay_out_bbs(3);
  fs::create_directories(dir_ / "doors/trivia/node3");
  fs::copy_file(VARNEX_EXAMPLE_DOOR_DOS, dir_ / "doors/trivia/trivia.exe");
  write_script("dosbox.sh", line);
  const std::string before = record();
  ProcessOptions options;
  options.directory = (dir_ / "max").string();
  // No screen, no sound, and DOSBox's settings in the scratch directory.
  options.environment = {"PATH=" + (dir_ / "bin").string() + ":/usr/bin:/bin",
                         "HOME=" + dir_.string(), "SDL_VIDEODRIVER=dummy",
                         "SDL_AUDIODRIVER=dummy"};
  const ProcessResult result =
      run_process({"/bin/sh", (dir_ / "dosbox.sh").string()}, options);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(door_was_given(), kSampleDoorInfo);
  EXPECT_EQ(record(), with_door_change(before));
  EXPECT_EQ(node_files(), std::vector<std::string>{"VARNEX.LCK"});
#endif
}

// The kit rewrites CHAIN.TXT with its line 8, the last call's date, cut to
// 7 characters ("03/15/9").
TEST_F(KitRecipe, TheKitsChainTxtRewriteIsCarriedBack) {
  lay_out(true, "-fCHAIN.TXT");
  fs::create_symlink("CHAIN.TXT", dir_ / "doors/trivia/node3/chain.txt");
  const std::string before = record();
  const ProcessResult result = run_script("node.sh", {"3"});
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_NE(read("doors/trivia/node3.log").find("Door ended with status 0"),
            std::string::npos);
  EXPECT_EQ(record(), with_door_change(before));
  EXPECT_EQ(node_files(),
            (std::vector<std::string>{"VARNEX.LCK", "chain.txt", "dorinfo1.def",
                                      "exitinfo.bbs"}));
}

}  // namespace
}  // namespace varnex::testing
