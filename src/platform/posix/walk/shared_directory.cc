#include "platform/posix/walk/shared_directory.h"

#include <errno.h>
#include <unistd.h>

#include <string>

#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"

namespace varnex::shared_directory {
namespace {

// The access list's layout: a version word, then entries of
// tag (u16) / permissions (u16) / id (u32).
constexpr std::size_t kHeaderSize = 4;
constexpr std::size_t kEntrySize = 2 + 2 + 4;
constexpr std::uint32_t kVersion = 2;
constexpr std::uint16_t kNamedUser = 0x02;
constexpr std::uint16_t kNamedGroup = 0x08;
constexpr std::uint16_t kMask = 0x10;
constexpr std::uint16_t kOther = 0x20;
constexpr std::uint16_t kWrite = 0x02;

std::uint16_t u16le(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | at[1] << 8);
}

std::uint32_t u32le(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) |
         static_cast<std::uint32_t>(at[1]) << 8 |
         static_cast<std::uint32_t>(at[2]) << 16 |
         static_cast<std::uint32_t>(at[3]) << 24;
}

}  // namespace

uid_t effective_user() { return sys::geteuid(); }

bool running_user_or_root(uid_t owner) {
  return owner == effective_user() || owner == 0;
}

bool owner_trusted(uid_t owner, const struct stat& directory) {
  return running_user_or_root(owner) || owner == directory.st_uid;
}

bool access_list_lets_others_write(const std::uint8_t* bytes,
                                   std::size_t size) {
  if (size < kHeaderSize || (size - kHeaderSize) % kEntrySize != 0 ||
      u32le(bytes) != kVersion) {
    return true;
  }
  bool named_may_write = false;
  bool mask_lets_write = true;  // no mask: no named entries to limit
  for (std::size_t at = kHeaderSize; at < size; at += kEntrySize) {
    const std::uint16_t tag = u16le(bytes + at);
    const bool writes = (u16le(bytes + at + 2) & kWrite) != 0;
    if (tag == kOther && writes) return true;
    if ((tag == kNamedUser || tag == kNamedGroup) && writes) {
      named_may_write = true;
    }
    if (tag == kMask) mask_lets_write = writes;
  }
  return named_may_write && mask_lets_write;
}

bool others_may_write(int directory_fd, const struct stat& info) {
  if ((info.st_mode & S_IWOTH) != 0) return true;
  // With an access list, the group's bits are its mask: no write there, no
  // named entry may write.
  if ((info.st_mode & S_IWGRP) == 0) return false;
  // The list of the directory held open, not of whatever its name leads
  // to now; a descriptor opened only to be looked at has no attributes of
  // its own to ask, its entry in /proc does.
  const std::string path = "/proc/self/fd/" + std::to_string(directory_fd);
  std::uint8_t list[4 + 32 * 8];
  const ssize_t got =
      sys::getxattr(path.c_str(), "system.posix_acl_access", list, sizeof list);
  if (got >= 0) {
    return access_list_lets_others_write(list, static_cast<std::size_t>(got));
  }
  // No list (ENODATA), or none kept by this file system.
  return !(errno == ENODATA || errno == ENOTSUP || errno == EOPNOTSUPP);
}

FileFault may_enter(int directory_fd, const struct stat& entered) {
  if (running_user_or_root(entered.st_uid)) return kNoFault;
  struct stat directory;
  if (sys::fstat(directory_fd, &directory) != 0) {
    return errno_fault();
  }
  if (owner_trusted(entered.st_uid, directory) ||
      !others_may_write(directory_fd, directory)) {
    return kNoFault;
  }
  return {FileError::kDirectoryOfAnotherAccount, 0};
}

}  // namespace varnex::shared_directory
