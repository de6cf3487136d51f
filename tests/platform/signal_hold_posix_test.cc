// While a temporary file of the file layer exists, a signal that ends the
// process and can wait is held: it is delivered only once the file's name
// is gone, then the signal mask is as it was before the first file.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "support/scratch_test.h"
#include "support/signal_mask.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

// What the test's own SIGUSR1 handler saw: how often it ran, and whether
// a watched temporary file was still there when it first did.
volatile sig_atomic_t deliveries = 0;
volatile sig_atomic_t name_was_there = 0;
char watched[2][512];

void note_delivery(int) {
  if (deliveries == 0) {
    for (const char* path : watched) {
      if (path[0] != '\0' && ::access(path, F_OK) == 0) name_was_there = 1;
    }
  }
  deliveries = deliveries + 1;
}

class SignalHold : public testing::ScratchTest {
 protected:
  void SetUp() override {
    ScratchTest::SetUp();
    struct sigaction noting = {};
    noting.sa_handler = note_delivery;
    ASSERT_EQ(::sigaction(SIGUSR1, &noting, &before_), 0);
    // Blocked before any file: it must stay blocked after the last.
    sigset_t usr2;
    ::sigemptyset(&usr2);
    ::sigaddset(&usr2, SIGUSR2);
    ::sigprocmask(SIG_BLOCK, &usr2, &mask_before_);
    start_ = testing::blocked_signals();
    deliveries = 0;
    name_was_there = 0;
    std::memset(watched, 0, sizeof watched);
  }
  void TearDown() override {
    ::sigprocmask(SIG_SETMASK, &mask_before_, nullptr);
    ::sigaction(SIGUSR1, &before_, nullptr);
    ScratchTest::TearDown();
  }

  // Makes a temporary file for `name` and watches its path.
  void create(const std::string& name, int slot, TemporaryFile* temporary) {
    ASSERT_TRUE(files_
                    .create_temporary(program_path(name),
                                      NewFileAccess::kDefault, temporary)
                    .ok());
    ASSERT_TRUE(files_.close(temporary->handle).ok());
    const std::string made = (dir_ / temporary->name.view()).string();
    ASSERT_LT(made.size(), sizeof watched[slot]);
    std::memcpy(watched[slot], made.c_str(), made.size() + 1);
  }

  FileSystem& files_ = host_file_system();
  struct sigaction before_ = {};
  sigset_t mask_before_;
  std::vector<int> start_;
};

TEST_F(SignalHold, ASignalWaitsUntilTheTemporaryNameIsGone) {
  write("EXITINFO.BBS", "old");
  TemporaryFile temporary;
  create("EXITINFO.BBS", 0, &temporary);
  ::raise(SIGUSR1);
  EXPECT_EQ(deliveries, 0);
  EXPECT_TRUE(files_.commit(temporary).ok());
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(name_was_there, 0);
  EXPECT_EQ(entries(), std::vector<std::string>{"EXITINFO.BBS"});
  EXPECT_EQ(testing::blocked_signals(), start_);
}

// Two files at once: the first one's end lets nothing go.
TEST_F(SignalHold, HoldsNestUntilTheLastFileIsGone) {
  TemporaryFile first;
  TemporaryFile second;
  create("DOOR.SYS", 0, &first);
  create("CHAIN.TXT", 1, &second);
  ::raise(SIGUSR1);
  EXPECT_TRUE(files_.commit(first).ok());
  EXPECT_EQ(deliveries, 0);
  EXPECT_TRUE(files_.discard(second).ok());
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(name_was_there, 0);
  EXPECT_EQ(entries(), std::vector<std::string>{"DOOR.SYS"});
  EXPECT_EQ(testing::blocked_signals(), start_);
}

// Each way a file's life ends early lets the signals go, once.
TEST_F(SignalHold, AFailedStepLetsTheSignalsGo) {
  {
    SCOPED_TRACE("a temporary file in a directory that is not there");
    TemporaryFile temporary;
    EXPECT_FALSE(files_
                     .create_temporary(program_path("NONE\\OUT.BBS"),
                                       NewFileAccess::kDefault, &temporary)
                     .ok());
    EXPECT_EQ(testing::blocked_signals(), start_);
  }
  {
    SCOPED_TRACE("a rename that fails, then the discard");
    TemporaryFile temporary;
    create("OUT.BBS", 0, &temporary);
    fs::create_directory(dir_ / "OUT.BBS");  // no file renames over it
    EXPECT_FALSE(files_.commit(temporary).ok());
    EXPECT_EQ(entries().size(), 2u);
    EXPECT_TRUE(files_.discard(temporary).ok());
    EXPECT_EQ(entries(), std::vector<std::string>{"OUT.BBS"});
    EXPECT_EQ(testing::blocked_signals(), start_);
  }
  {
    SCOPED_TRACE("a discard that fails, and fails again");
    TemporaryFile temporary;
    create("OUT.SYS", 0, &temporary);
    fs::remove(dir_ / temporary.name.view());
    fs::create_directory(dir_ / temporary.name.view());
    EXPECT_FALSE(files_.discard(temporary).ok());
    EXPECT_EQ(testing::blocked_signals(), start_);
    EXPECT_FALSE(files_.discard(temporary).ok());
    fs::remove(dir_ / temporary.name.view());
    write(std::string(temporary.name.view()), "");
    EXPECT_TRUE(files_.discard(temporary).ok());
    EXPECT_EQ(testing::blocked_signals(), start_);
  }
  // The held signals were let go each time, not once too often.
  TemporaryFile temporary;
  create("LAST.BBS", 0, &temporary);
  ::raise(SIGUSR1);
  EXPECT_EQ(deliveries, 0);
  EXPECT_TRUE(files_.discard(temporary).ok());
  EXPECT_EQ(deliveries, 1);
  EXPECT_EQ(testing::blocked_signals(), start_);
}

}  // namespace
}  // namespace varnex
