// The directories of one step of a run (-i, or -o), each noted by its
// identity when the step's first file in it is judged.
//
// Each file is found by a fresh walk of its path, and nothing is held open
// between two files. What ties the files of a step to the directories that
// were judged is this note: a later file whose path has the same directory
// part but whose walk ends in another directory (one renamed into its
// place, or a link to one) is refused, so that a directory swapped in
// mid-step never takes the step's later files. Identities are compared
// within a step only, never across a door's run: some file systems (vfat,
// FUSE, CIFS) do not keep a file's number that long.
#ifndef VARNEX_PLATFORM_STEP_DIRECTORIES_H_
#define VARNEX_PLATFORM_STEP_DIRECTORIES_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace varnex {

// A directory as its host knows it: the device and the inode (POSIX), or
// the volume's serial number and the file ID (Windows).
struct DirectoryIdentity {
  std::uint64_t device = 0;
  std::uint64_t file = 0;
  friend bool operator==(const DirectoryIdentity& a,
                         const DirectoryIdentity& b) {
    return a.device == b.device && a.file == b.file;
  }
};

class StepDirectories {
 public:
  // Starts a step with nothing noted; ends it.
  void begin();
  void end();
  bool in_step() const { return in_step_; }
  // Notes `identity` for the directory part `directory` when the step
  // meets it first; false when the step noted another identity for it.
  // Outside a step, always true.
  bool same_as_noted(std::string_view directory,
                     const DirectoryIdentity& identity);

 private:
  bool in_step_ = false;
  std::vector<std::pair<std::string, DirectoryIdentity>> noted_;
};

// `path` up to its last separator ("/", or "\\" too where `backslash`), or
// "" when it has none: the key under which its directory is noted.
std::string_view directory_part(std::string_view path, bool backslash);

}  // namespace varnex

#endif  // VARNEX_PLATFORM_STEP_DIRECTORIES_H_
