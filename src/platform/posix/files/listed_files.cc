/*
 * Creates temporary files under names not yet in use and ties each to one entry in the fault
 * handler's list and one hold on the signals. make() takes the hold and, on success, leaves it to
 * the entry. unlist() gives it back when the entry goes, and remove() ends there too.
 */
#include "platform/posix/files/listed_files.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include "platform/posix/calls/errors.h"
#include "platform/posix/files/temporary_files.h"

namespace varnex::listed_files {
namespace {

// The hold make() takes: let go on the way out unless the file was listed,
// which then keeps it.
struct SignalsHeldUntilListed {
  SignalsHeldUntilListed() { temporary_files::hold_signals(); }
  ~SignalsHeldUntilListed() {
    if (!listed) temporary_files::release_signals();
  }
  SignalsHeldUntilListed(const SignalsHeldUntilListed&) = delete;
  SignalsHeldUntilListed& operator=(const SignalsHeldUntilListed&) = delete;
  bool listed = false;
};

}  // namespace

FileFault make(int directory, std::string_view destination, mode_t mode,
               UniqueFd* file, TemporaryName* name) {
  static const unsigned long process = static_cast<unsigned long>(::getpid());
  SignalsHeldUntilListed signals_held;
  for (unsigned attempt = 0; attempt < kTemporaryTries; ++attempt) {
    // A name the list could not hold is longer than any the system takes.
    if (!temporary_name(destination, process, attempt, name)) {
      return fault_from_errno(ENAMETOOLONG);
    }
    const int fd =
        sys::openat(directory, name->c_str(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    // Only a name already in use leads to another attempt; any other error would meet the next
    // name as well.
    if (fd < 0 && errno == EEXIST) continue;
    if (fd < 0) return errno_fault();
    file->reset(fd);
    // On failure no entry will ever release the hold, so the file goes first and the destructor
    // then releases it.
    if (!temporary_files::add(directory, name->c_str())) {
      file->reset();
      sys::unlinkat(directory, name->c_str(), 0);
      return {FileError::kSystem, EMFILE};
    }
    signals_held.listed = true;
    return kNoFault;
  }
  return {FileError::kSystem, EEXIST};
}

FileFault remove(int directory, const TemporaryName& name) {
  // The fault is read from errno before unlist(), whose calls may overwrite it.
  const FileFault removed =
      sys::unlinkat(directory, name.c_str(), 0) == 0 ? kNoFault : errno_fault();
  unlist(directory, name.c_str());
  return removed;
}

void unlist(int directory, const char* name) {
  // Released only when an entry really went, so a second call cannot undo another file's hold.
  if (temporary_files::forget(directory, name)) {
    temporary_files::release_signals();
  }
}

}  // namespace varnex::listed_files
