// Runs of the built program started with standard input, output or error
// closed, as a careless parent (a BBS's door menu, a cron line with
// `>&-`) may start it. A file it opened would take the lowest free
// descriptor, the closed one, and a status line or message meant for that
// stream would land in it; each file the run writes must come out whole.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/program_test.h"
#include "support/sample_expectations.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;
using testing::ProcessOptions;
using testing::ProcessResult;
using testing::with_stamps_named;
using testing::without_stamps;

class EndToEndClosedStreams : public testing::ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    lay_out_sample_system();
  }
};

constexpr std::size_t kExitInfoSize = 1493;

TEST_F(EndToEndClosedStreams, FilesStayWholeWithAStandardStreamClosed) {
  // An ordinary run first: what the open streams must still show.
  const ProcessResult to_door = varnex({"-i", "-ddoor", "-lvarnex.log"});
  ASSERT_EQ(to_door.status, 0) << to_door.err;
  const std::vector<std::string> dropped = entries("door");
  const std::string session = read("door/VARNEX.SES");
  const ProcessResult back = varnex({"-o", "-ddoor", "-lvarnex.log"});
  ASSERT_EQ(back.status, 0) << back.err;
  const std::string record = read("max/LASTUSER.BBS");
  const std::string one_log = read("varnex.log");
  static const struct {
    int closed;
    const char* stream;
  } cases[] = {
      {0, "standard input"},
      {1, "standard output"},
      {2, "standard error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stream);
    lay_out_sample_system();
    ProcessOptions options;
    options.closed_descriptor = c.closed;
    const ProcessResult in = varnex({"-i", "-ddoor", "-lvarnex.log"}, options);
    EXPECT_EQ(in.status, 0);
    if (c.closed != 1) {
      EXPECT_EQ(without_stamps(in.out), without_stamps(to_door.out));
    }
    if (c.closed != 2) {
      EXPECT_EQ(in.err, to_door.err);
    }
    const std::string exit_info = read("door/EXITINFO.BBS");
    EXPECT_EQ(exit_info.size(), kExitInfoSize);
    EXPECT_EQ(exit_info,
              testing::record_text(testing::expected_sample_exit_info()));
    EXPECT_EQ(read("door/DORINFO1.DEF"), testing::expected_sample_door_info());
    EXPECT_EQ(entries("door"), dropped);
    EXPECT_EQ(with_stamps_named(read("door/VARNEX.SES")),
              with_stamps_named(session));

    const ProcessResult out = varnex({"-o", "-ddoor", "-lvarnex.log"}, options);
    EXPECT_EQ(out.status, 0);
    if (c.closed != 1) {
      EXPECT_EQ(without_stamps(out.out), without_stamps(back.out));
    }
    if (c.closed != 2) {
      EXPECT_EQ(out.err, back.err);
    }
    EXPECT_EQ(read("max/LASTUSER.BBS"), record);
    EXPECT_EQ(entries("door"), std::vector<std::string>{});
    EXPECT_EQ(with_stamps_named(read("varnex.log")),
              with_stamps_named(one_log));
  }
}

// The door gets the streams the program has. One that opens a file and then
// uses a stream the way small tools do (tee, and the shell's own
// redirection) puts its output, its complaint or its reading on that file
// when the stream's descriptor was left free.
TEST_F(EndToEndClosedStreams, TheDoorFindsItsStreamsTaken) {
  // tee opens DOOR.LOG before it finds that door/ cannot be written, which
  // it says on standard error; the shell opens DOOR.LOG again for cat,
  // which then reads standard input.
  const auto lay_out = [this] {
    lay_out_sample_system();
    write("door.sh",
          "#!/bin/sh\n"
          "tee door/DOOR.LOG door/ < door/DORINFO1.DEF\n"
          "cat >> door/DOOR.LOG\n");
    ASSERT_EQ(::chmod((dir_ / "door.sh").c_str(), 0755), 0);
  };
  const std::vector<std::string> args = {"-r", "-ddoor", "--", "./door.sh"};
  lay_out();
  const ProcessResult ordinary = varnex(args);
  ASSERT_EQ(ordinary.status, 0) << ordinary.err;
  const std::string log = read("door/DOOR.LOG");
  ASSERT_EQ(log, testing::expected_sample_door_info());
  const std::string record = read("max/LASTUSER.BBS");
  const std::vector<std::string> left = entries("door");
  for (const int closed : {0, 1, 2}) {
    SCOPED_TRACE("descriptor " + std::to_string(closed) + " closed");
    lay_out();
    ProcessOptions options;
    options.closed_descriptor = closed;
    const ProcessResult result = varnex(args, options);
    EXPECT_EQ(result.status, 0);
    if (closed != 1) {
      EXPECT_EQ(without_stamps(result.out), without_stamps(ordinary.out));
    }
    if (closed != 2) {
      EXPECT_EQ(result.err, ordinary.err);
    }
    EXPECT_EQ(read("door/DOOR.LOG"), log);
    EXPECT_EQ(read("max/LASTUSER.BBS"), record);
    EXPECT_EQ(entries("door"), left);
  }
}

}  // namespace
}  // namespace varnex
