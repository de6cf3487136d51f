// Which directories count as writable by accounts other than their owner
// and group: the bits for others, or an access list that lets a named user
// or group write, the mask allowing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdint>
#include <vector>

#include "platform/posix/walk/shared_directory.h"
#include "support/scratch_test.h"

namespace varnex {
namespace {

// An access list's entries, written as Linux keeps them in the attribute
// system.posix_acl_access: a version word of 2, then per entry a 16-bit
// tag, 16-bit permissions and a 32-bit id, all little-endian.
constexpr std::uint16_t kUserObj = 0x01;
// kUser and kGroup entries name one account or group by id; these are the entries that can let
// somebody other than the owner and the owning group write.
constexpr std::uint16_t kUser = 0x02;
constexpr std::uint16_t kGroupObj = 0x04;
constexpr std::uint16_t kGroup = 0x08;
// The mask caps what named users, named groups and the owning group get; the owner and others are
// not under it.
constexpr std::uint16_t kMask = 0x10;
constexpr std::uint16_t kOther = 0x20;
// The permission bits have the values of one octal digit of a file mode, so kAll is 7 and
// kReadExecute is 5.
constexpr std::uint16_t kRead = 4;
constexpr std::uint16_t kWrite = 2;
constexpr std::uint16_t kExecute = 1;
constexpr std::uint16_t kAll = kRead | kWrite | kExecute;
constexpr std::uint16_t kReadExecute = kRead | kExecute;

struct Entry {
  std::uint16_t tag;
  std::uint16_t permissions;
  // Has a meaning only for kUser and kGroup; the other entries here carry 0.
  std::uint32_t id;
};

// Gives 4 bytes of version and 8 per entry, so three entries make 28 bytes. The version is a
// parameter only so that a case can write a wrong one.
std::vector<std::uint8_t> access_list(const std::vector<Entry>& entries,
                                      std::uint32_t version = 2) {
  std::vector<std::uint8_t> bytes;
  // Appends the low `size` bytes of the value, lowest first: the id 1001, 0x3E9, becomes E9 03 00
  // 00.
  const auto put = [&bytes](std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) {
      bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
  };
  put(version, 4);
  for (const Entry& e : entries) {
    put(e.tag, 2);
    put(e.permissions, 2);
    put(e.id, 4);
  }
  return bytes;
}

// The owning group may write here, and that alone must not count as others writing.
const std::vector<Entry> kOwnerAndGroupOnly = {
    {kUserObj, kAll, 0}, {kGroupObj, kAll, 0}, {kOther, kReadExecute, 0}};

// A named entry counts only if its permissions and the mask both hold the write bit: 7 under a
// mask of 5 leaves 5, so no write.
TEST(SharedDirectory, AnAccessListLetsOthersWriteThroughANamedEntry) {
  static const struct {
    const char* why;
    std::vector<std::uint8_t> list;
    bool others_write;
  } cases[] = {
      {"the owner and the group alone", access_list(kOwnerAndGroupOnly), false},
      {"a named user who may write",
       access_list({{kUserObj, kAll, 0},
                    {kUser, kAll, 1001},
                    {kGroupObj, kReadExecute, 0},
                    {kMask, kAll, 0},
                    {kOther, kReadExecute, 0}}),
       true},
      {"a named group that may write",
       access_list({{kUserObj, kAll, 0},
                    {kGroupObj, kReadExecute, 0},
                    {kGroup, kWrite, 1002},
                    {kMask, kAll, 0},
                    {kOther, 0, 0}}),
       true},
      {"a named user whose write the mask takes away",
       access_list({{kUserObj, kAll, 0},
                    {kUser, kAll, 1001},
                    {kGroupObj, kReadExecute, 0},
                    {kMask, kReadExecute, 0},
                    {kOther, 0, 0}}),
       false},
      {"named entries that only read",
       access_list({{kUserObj, kAll, 0},
                    {kUser, kReadExecute, 1001},
                    {kGroupObj, kAll, 0},
                    {kMask, kAll, 0},
                    {kOther, 0, 0}}),
       false},
      {"others who may write", access_list({{kOther, kWrite, 0}}), true},
      // What cannot be read is taken as open to all.
      {"another version", access_list(kOwnerAndGroupOnly, 1), true},
      {"a cut entry",
       [] {
         std::vector<std::uint8_t> list = access_list(kOwnerAndGroupOnly);
         // Leaves 27 bytes, the last entry being one short of its 8.
         list.pop_back();
         return list;
       }(),
       true},
      {"no bytes", {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    // For the case without bytes the size is 0 and the pointer may be null.
    EXPECT_EQ(shared_directory::access_list_lets_others_write(c.list.data(),
                                                              c.list.size()),
              c.others_write);
  }
}

class SharedDirectoryOnDisk : public testing::ScratchTest {};

TEST_F(SharedDirectoryOnDisk, TheBitsForOthersOrTheDirectorysAccessList) {
  const std::string dir = dir_.string();
  // 0775 gives write to the group only, so it is not shared; 01777 is, as the sticky bit limits
  // deleting and not creating. The last case has the same mode as the second, so only its list can
  // make the answer true.
  static const struct {
    mode_t mode;
    bool with_named_writer;
    bool others_write;
  } cases[] = {
      {0755, false, false}, {0775, false, false}, {0757, false, true},
      {01777, false, true}, {0775, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << std::oct << c.mode
                 << (c.with_named_writer ? " + list" : ""));
    // chmod sets the bits whatever the umask. The removal after it fails where there is no list,
    // so its result is not checked.
    ASSERT_EQ(::chmod(dir.c_str(), c.mode), 0);
    ::removexattr(dir.c_str(), "system.posix_acl_access");
    if (c.with_named_writer) {
      const std::vector<std::uint8_t> list =
          access_list({{kUserObj, kAll, 0},
                       {kUser, kAll, 4242},
                       {kGroupObj, kReadExecute, 0},
                       {kMask, kAll, 0},
                       {kOther, kReadExecute, 0}});
      // Setting the list also rewrites the mode's group bits from the mask, here 7, so the mode
      // stays 0775. This case is the last, so the others have run before a file system without
      // lists skips the test.
      if (::setxattr(dir.c_str(), "system.posix_acl_access", list.data(),
                     list.size(), 0) != 0) {
        GTEST_SKIP() << "no access lists on this file system";
      }
    }
    // fstat works on an O_PATH descriptor, but fgetxattr refuses one with EBADF, so
    // others_may_write has to reach the list by another way.
    const int fd = ::open(dir.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    struct stat info;
    // Taken after the mode and the list are set, so that info matches what is on disk.
    ASSERT_EQ(::fstat(fd, &info), 0);
    EXPECT_EQ(shared_directory::others_may_write(fd, info), c.others_write);
    ::close(fd);
  }
  ::removexattr(dir.c_str(), "system.posix_acl_access");
  ::chmod(dir.c_str(), 0755);
}

}  // namespace
}  // namespace varnex
