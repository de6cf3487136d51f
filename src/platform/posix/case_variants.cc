/*
 * Picks the one entry of a directory that a name stands for when case is ignored. The candidates
 * are listed first, then judged one by one: by owner and, for a link, by the caller's `followed`.
 * One that passes replaces `*name`, two or more are a fault, and none gives kNone unless a
 * directory was wanted and one was passed over.
 */
#include "platform/posix/case_variants.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

#include "platform/posix/dos_names.h"
#include "platform/posix/errors.h"
#include "platform/posix/path_walk.h"
#include "platform/posix/shared_directory.h"
#include "platform/posix/system_calls.h"

namespace varnex::case_variants {
namespace {

Choice failed(FileFault* fault, const FileFault& why) {
  *fault = why;
  return Choice::kFailed;
}

}  // namespace

Choice choose(int directory, std::string* name, Use use, LinkFollowed followed,
              FileFault* fault) {
  std::vector<std::string> variants;
  const int error =
      dos_names::find_case_variants_at(directory, *name, &variants);
  if (error == ENOENT) return Choice::kNone;
  if (error != 0) return failed(fault, fault_from_errno(error));
  struct stat holder;
  if (sys::fstat(directory, &holder) != 0) {
    return failed(fault, fault_from_errno(errno));
  }
  int shared = -1;  // whether others may write it, asked when needed
  // Points into `variants`, which must stay unchanged until the name is copied out.
  const std::string* chosen = nullptr;
  int counted = 0;
  bool strangers_directory = false;
  for (const std::string& variant : variants) {
    struct stat info;
    if (sys::fstatat(directory, variant.c_str(), &info, AT_SYMLINK_NOFOLLOW) !=
        0) {
      if (errno == ENOENT) continue;  // gone since the names were read
      return failed(fault, fault_from_errno(errno));
    }
    if (!shared_directory::owner_counts(info.st_uid, holder)) {
      if (shared < 0) {
        shared = shared_directory::others_may_write(directory, holder);
      }
      // An entry of such an owner is passed over, not failed: with a stranger's README beside the
      // user's readme, readme is chosen.
      if (shared != 0) {
        strangers_directory = strangers_directory || S_ISDIR(info.st_mode);
        continue;
      }
    }
    if (S_ISLNK(info.st_mode) && !followed(directory, variant)) continue;
    ++counted;
    chosen = &variant;
  }
  if (counted > 1) return failed(fault, {FileError::kMoreThanOneFile, 0});
  if (counted == 1) {
    *name = *chosen;
    return Choice::kChosen;
  }
  // Without this, a directory passed over for its owner would look absent to the caller.
  if (strangers_directory && use == Use::kDirectory) {
    return failed(fault, {FileError::kDirectoryOfAnotherAccount, 0});
  }
  return Choice::kNone;
}

}  // namespace varnex::case_variants
