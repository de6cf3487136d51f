// End-to-end tests run as root against what other accounts arrange: a BBS
// account, a door account in the BBS's group and an unrelated account,
// made with useradd for each test and removed after it, and small helpers
// to give files to them.
#ifndef VARNEX_TESTS_SUPPORT_ACCOUNTS_TEST_H_
#define VARNEX_TESTS_SUPPORT_ACCOUNTS_TEST_H_

#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"
#include "support/program_test.h"

namespace varnex::testing {

namespace fs = std::filesystem;

struct Account {
  std::string name;
  uid_t uid = 0;
  gid_t gid = 0;
};

// Runs an account tool with a time limit; true when it succeeded. The
// password files may be locked by another run for a moment: tried again.
inline bool account_tool(const std::vector<std::string>& argv) {
  for (int attempt = 0; attempt < 20; ++attempt) {
    ProcessOptions options;
    options.time_limit_seconds = 10;
    options.directory = "/";
    const ProcessResult result = run_process(argv, options);
    if (result.status == 0) return true;
    if (result.timed_out) return false;
    ::usleep(200 * 1000);
  }
  return false;
}

// The accounts of one test, removed with it.
class Accounts {
 public:
  ~Accounts() {
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
      account_tool({"/usr/sbin/userdel", *it});
      if (::getgrnam(it->c_str()) != nullptr) {  // userdel may leave it
        account_tool({"/usr/sbin/groupdel", *it});
      }
    }
  }
  // Makes the account `name` (with a group of its own), a member of
  // `group` when one is given.
  bool make(const std::string& name, const std::string& group,
            Account* account) {
    std::vector<std::string> argv = {"/usr/sbin/useradd", "--no-create-home",
                                     "--user-group", "--shell",
                                     "/usr/sbin/nologin"};
    if (!group.empty()) {
      argv.push_back("--groups");
      argv.push_back(group);
    }
    argv.push_back(name);
    if (!account_tool(argv)) return false;
    made_.push_back(name);
    const passwd* entry = ::getpwnam(name.c_str());
    if (entry == nullptr) return false;
    *account = {name, entry->pw_uid, entry->pw_gid};
    return true;
  }

 private:
  std::vector<std::string> made_;
};

class AccountsTest : public ProgramTest {
 protected:
  void SetUp() override {
    ProgramTest::SetUp();
    if (::geteuid() != 0) {
      GTEST_SKIP() << "the accounts and their files need root";
    }
    // Unique names: parallel runs of the suite must not meet.
    const std::string stem = "vx" + std::to_string(::getpid());
    ASSERT_TRUE(accounts_.make(stem + "bbs", "", &bbs_));
    ASSERT_TRUE(accounts_.make(stem + "door", bbs_.name, &door_));
    ASSERT_TRUE(accounts_.make(stem + "other", "", &other_));
  }

 public:
  using ProgramTest::entries;
  using ProgramTest::read;
  using ProgramTest::varnex;
  using ProgramTest::write;
  fs::path path(const std::string& name) const { return dir_ / name; }

  // Gives `name` (not following a link) to `account`.
  void own(const std::string& name, const Account& account) {
    ASSERT_EQ(::lchown((dir_ / name).c_str(), account.uid, account.gid), 0)
        << name;
  }
  void link(const std::string& name, const std::string& target,
            const Account& account) {
    fs::create_symlink(target, dir_ / name);
    own(name, account);
  }
  void mode(const std::string& name, mode_t bits) {
    ASSERT_EQ(::chmod((dir_ / name).c_str(), bits), 0) << name;
  }
  // A file of root's, 0600, in a directory only root may enter.
  void root_file(const std::string& name, const std::string& bytes) {
    fs::create_directories(dir_ / "root");
    mode("root", 0700);
    write("root/" + name, bytes);
    mode("root/" + name, 0600);
  }
  struct stat status(const std::string& name) const {
    struct stat info = {};
    EXPECT_EQ(::lstat((dir_ / name).c_str(), &info), 0) << name;
    return info;
  }
  // Runs -i once, so that door/EXITINFO.BBS is there for -o.
  void prepare_exit_info() {
    ASSERT_EQ(varnex({"-q", "-i", "-ddoor"}).status, 0);
  }

  Accounts accounts_;
  Account bbs_;
  Account door_;
  Account other_;
};

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_ACCOUNTS_TEST_H_
