// Whole buffers written to a POSIX descriptor, and the errno of one that
// takes nothing.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "platform/posix/calls/write_all.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

class WriteAll : public testing::ScratchTest {};

TEST_F(WriteAll, PutsEveryByteOrSaysWhyNot) {
  std::string bytes;
  for (int i = 0; i < 300000; ++i) bytes.push_back(static_cast<char>(i % 251));
  const std::string path = (dir_ / "OUT").string();
  const int out =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  ASSERT_GE(out, 0);
  EXPECT_TRUE(write_all(out, bytes.data(), bytes.size()));
  EXPECT_TRUE(write_all(out, "", 0));
  EXPECT_EQ(::close(out), 0);
  EXPECT_EQ(entries(), std::vector<std::string>{"OUT"});
  EXPECT_TRUE(read("OUT") == bytes);  // not printed whole when it fails
  // A descriptor open only for reading takes nothing.
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(in, 0);
  errno = 0;
  EXPECT_FALSE(write_all(in, "x", 1));
  EXPECT_EQ(errno, EBADF);
  EXPECT_EQ(::close(in), 0);
}

}  // namespace
}  // namespace varnex
