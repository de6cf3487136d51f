// The rules of the file layer that both hosts share: how a temporary file
// is named and how often a free name is looked for, how many symbolic links
// one name may go through, and which names Windows takes for devices.
#ifndef VARNEX_PLATFORM_FILE_RULES_H_
#define VARNEX_PLATFORM_FILE_RULES_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/temporary_files.h"

namespace varnex {

// The most symbolic links followed from one name to the file it stands for;
// a longer chain is taken as a loop.
inline constexpr int kMaxLinkHops = 40;

// The most names tried for one temporary file before giving up: a name is
// taken only by a file another run of this process id left behind.
inline constexpr unsigned kTemporaryTries = 100;

// A temporary file's name (POSIX) or path (Windows), held in place so that
// making a temporary file allocates nothing. It is never longer than the
// list of temporary files takes (temporary_files::kMaxName with its zero):
// a longer one could not be listed, so no such file is ever made.
class TemporaryName {
 public:
  static constexpr std::size_t kMaxSize = temporary_files::kMaxName - 1;

  TemporaryName() { text_[0] = '\0'; }
  TemporaryName(const TemporaryName& other) { assign(other.view()); }
  TemporaryName& operator=(const TemporaryName& other) {
    if (this != &other) assign(other.view());
    return *this;
  }

  // Holds `text` followed by `more`; false, holding nothing, when that is
  // longer than kMaxSize.
  bool assign(std::string_view text, std::string_view more = {});
  const char* c_str() const { return text_; }
  std::string_view view() const { return {text_, size_}; }
  bool empty() const { return size_ == 0; }
  friend bool operator==(const TemporaryName& a, const TemporaryName& b) {
    return a.view() == b.view();
  }

 private:
  char text_[kMaxSize + 1];
  std::size_t size_ = 0;
};

// The temporary file's name: the destination's with a suffix that holds the
// process id (in hexadecimal) and the try, ".~1a2b-0", so parallel runs on
// one directory never meet. False when it would be longer than a
// TemporaryName holds.
bool temporary_name(std::string_view destination, unsigned long process,
                    unsigned attempt, TemporaryName* name);

// Whether Windows takes the path component `name` for a device: CON, PRN,
// AUX, NUL, COM1-COM9 or LPT1-LPT9 in any case, with or without an
// extension ("CON.TXT"). Such a name opens the device in any directory, so
// it is never a file or a directory of a path.
bool is_dos_device_name(std::string_view name);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_FILE_RULES_H_
