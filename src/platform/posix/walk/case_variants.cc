/*
 * Chooses which existing entry may stand for a name whose exact spelling is absent, and judges
 * single entries by the same rule. Both public functions take the directory's status first and
 * pass it to standing_of, which weighs an entry's owner, who may write the directory, and whether
 * a link would be followed. The write check is put off until an untrusted owner turns up, its
 * answer kept in the caller's `shared`.
 */
#include "platform/posix/walk/case_variants.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <vector>

#include "platform/posix/calls/errors.h"
#include "platform/posix/calls/system_calls.h"
#include "platform/posix/walk/dos_names.h"
#include "platform/posix/walk/shared_directory.h"

namespace varnex::case_variants {
namespace {

// How one entry of a directory stands.
enum class Standing { kTrusted, kStrangers, kStrangersDirectory, kLeftAlone };

// The standing of the entry `name` of `directory`, whose status is
// `holder`; `shared` caches whether others may write the directory (-1:
// not asked yet). Fails when the entry could not be looked at; `*gone`
// when it is no longer there.
FileFault standing_of(int directory, const struct stat& holder,
                      const std::string& name, LinkFollowed followed,
                      int* shared, Standing* standing, bool* gone) {
  *gone = false;
  struct stat info;
  // The link's own status is needed: its owner is the one judged, and a dangling link must not
  // pass for a missing entry.
  if (sys::fstatat(directory, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno == ENOENT) {
      *gone = true;
      return kNoFault;
    }
    return errno_fault();
  }
  // An untrusted owner alone does not rule an entry out: where others cannot write the directory,
  // it goes on to the link test.
  if (!shared_directory::owner_trusted(info.st_uid, holder)) {
    if (*shared < 0) {
      *shared = shared_directory::others_may_write(directory, holder);
    }
    if (*shared != 0) {
      *standing = S_ISDIR(info.st_mode) ? Standing::kStrangersDirectory
                                        : Standing::kStrangers;
      return kNoFault;
    }
  }
  *standing = S_ISLNK(info.st_mode) && !followed(directory, name)
                  ? Standing::kLeftAlone
                  : Standing::kTrusted;
  return kNoFault;
}

}  // namespace

FileFault choose(int directory, std::string* name, Use use,
                 LinkFollowed followed, bool* chosen) {
  *chosen = false;
  std::vector<std::string> variants;
  const int error =
      dos_names::find_case_variants_at(directory, *name, &variants);
  if (error == ENOENT) return kNoFault;
  if (error != 0) return fault_from_errno(error);
  struct stat holder;
  if (sys::fstat(directory, &holder) != 0) return errno_fault();
  int shared = -1;
  // Points into `variants`, which must stay unchanged until the name is copied out.
  const std::string* trusted = nullptr;
  int counted = 0;
  bool strangers_directory = false;
  for (const std::string& variant : variants) {
    Standing standing;
    bool gone;
    const FileFault looked = standing_of(directory, holder, variant, followed,
                                         &shared, &standing, &gone);
    // Fails even if a trusted variant was already found, since this one might have been a second.
    if (!looked.ok()) return looked;
    if (gone) continue;  // gone since the names were read
    strangers_directory =
        strangers_directory || standing == Standing::kStrangersDirectory;
    if (standing != Standing::kTrusted) continue;
    ++counted;
    trusted = &variant;
  }
  // With LASTUSER.BBS and lastuser.bbs both trusted, `counted` is 2 and neither is taken; were one
  // a stranger's in a shared directory, the other would be chosen.
  if (counted > 1) return {FileError::kMoreThanOneFile, 0};
  if (counted == 1) {
    *name = *trusted;
    *chosen = true;
    return kNoFault;
  }
  if (strangers_directory && use == Use::kDirectory) {
    return {FileError::kDirectoryOfAnotherAccount, 0};
  }
  return kNoFault;
}

FileFault entry_trusted(int directory, const std::string& name,
                        LinkFollowed followed, bool* trusted) {
  struct stat holder;
  if (sys::fstat(directory, &holder) != 0) return errno_fault();
  int shared = -1;
  Standing standing;
  bool gone;
  const FileFault looked =
      standing_of(directory, holder, name, followed, &shared, &standing, &gone);
  // On a fault `*trusted` is left unwritten. For a vanished entry `standing` is unset, so `gone`
  // is tested first.
  if (!looked.ok()) return looked;
  *trusted = !gone && standing == Standing::kTrusted;
  return kNoFault;
}

}  // namespace varnex::case_variants
