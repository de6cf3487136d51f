// The numbers of the command line as the built program takes them: a
// value too large for any 64-bit reader must be refused as too large, not
// read modulo 2^64 into a small task, port, handle or time limit that a run
// would then use.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sample_system.h"
#include "support/process.h"
#include "support/program_test.h"

namespace varnex {
namespace {

using testing::ProcessResult;

class CommandLineEndToEnd : public testing::ProgramTest {
 protected:
  // The sample system, with the caller's record for task 1 beside task
  // 0's: a task number that wrapped to 1 would find a record to convert.
  void lay_out() {
    lay_out_sample_system();
    write("max/LASTUS01.BBS", file_bytes(sample_caller()));
  }
};

// 18,446,744,073,709,551,616 is 2^64: read modulo 2^64, it is 0, and one
// more is 1; 184,467,440,737,095,516,161 (21 digits) is 10 x 2^64 + 1.
TEST_F(CommandLineEndToEnd, NumbersOfTwentyDigitsOrMoreAreRefused) {
  static const struct {
    std::vector<std::string> args;
    const char* err;
  } cases[] = {
      {{"-n18446744073709551617", "-i", "-ddoor"},
       "Error: Task/Node Number must be less than 255\n"},
      {{"-n18446744073709551616", "-i", "-ddoor"},
       "Error: Task/Node Number must be less than 255\n"},
      {{"-n184467440737095516161", "-o", "-ddoor"},
       "Error: Task/Node Number must be less than 255\n"},
      {{"-s18446744073709551617", "-i", "-ddoor"},
       "Error: Bad port number 18446744073709551617\n"},
      {{"-c18446744073709551617", "-i", "-ddoor", "-fDOOR32.SYS"},
       "Error: Bad connection handle 18446744073709551617\n"},
      {{"-t18446744073709551617", "-r", "-ddoor", "--", "/bin/true"},
       "Error: Bad time limit 18446744073709551617\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0]);
    lay_out();
    const ProcessResult result = varnex(c.args);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(entries("door"), std::vector<std::string>{});
    EXPECT_EQ(entries("max"),
              (std::vector<std::string>{"LASTUS01.BBS", "LASTUSER.BBS"}));
  }
}

}  // namespace
}  // namespace varnex
