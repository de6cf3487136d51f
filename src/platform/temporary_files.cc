#include "platform/temporary_files.h"

#include <csignal>
#include <cstring>

namespace varnex::temporary_files {
namespace {

struct Entry {
  // Set last when an entry is made, cleared first when it goes: a handler
  // that interrupts either sees a whole entry or none.
  volatile std::sig_atomic_t used;
  int directory;
  char name[kMaxName];
};

Entry entries[kMaxOpen];

// Holds the host's lock for a scope.
class Locked {
 public:
  Locked() { host::lock(); }
  ~Locked() { host::unlock(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;
};

}  // namespace

bool add(int directory, const char* name) {
  const std::size_t length = std::strlen(name);
  if (length >= kMaxName) return false;
  const Locked locked;
  for (Entry& entry : entries) {
    if (entry.used) continue;
    entry.directory = directory;
    std::memcpy(entry.name, name, length + 1);
    entry.used = 1;
    return true;
  }
  return false;
}

bool forget(int directory, const char* name) {
  const Locked locked;
  for (Entry& entry : entries) {
    if (entry.used && entry.directory == directory &&
        std::strcmp(entry.name, name) == 0) {
      entry.used = 0;
      return true;
    }
  }
  return false;
}

void remove_all() {
  const Locked locked;
  for (Entry& entry : entries) {
    if (!entry.used) continue;
    host::remove(entry.directory, entry.name);
    entry.used = 0;
  }
}

}  // namespace varnex::temporary_files
