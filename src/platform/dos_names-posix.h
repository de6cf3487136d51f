// DOS file names on a POSIX file system, which tells case apart.
//
// Files written on DOS and copied over come in any case (LASTUSER.BBS,
// lastuser.bbs, LastUser.Bbs), and DOS takes them all for one name. These
// functions find the file a DOS program would have meant. All paths here are
// host paths ("/" between components); case is folded for ASCII letters
// only, every other byte must match as it is.
//
// A name is resolved one component at a time against its directory (see
// path_walk-posix.h): the exact spelling when it exists, otherwise the
// first entry in byte order that differs from it in case only. There is no
// backtracking: once a component is chosen, the rest is looked for below it
// alone.
#ifndef VARNEX_PLATFORM_DOS_NAMES_POSIX_H_
#define VARNEX_PLATFORM_DOS_NAMES_POSIX_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace varnex::dos_names {

// True when `a` and `b` are equal once ASCII letters are folded to one case.
bool same_name(std::string_view a, std::string_view b);

// The entry of the directory open as `directory_fd` that differs from
// `name` in case only, the first in byte order when there are several.
// Returns 0 when there is one, ENOENT when there is none, and the host's
// error when the directory could not be read: a name that may have a
// variant nobody could look for is not taken for a new one.
int find_case_variant_at(int directory_fd, std::string_view name,
                         std::string* found);

// Every entry of the directory open as `directory_fd` that differs from
// `name` in case only (not `name` itself), in the order read. Returns 0 or
// the host's error.
int find_case_variants_at(int directory_fd, std::string_view name,
                          std::vector<std::string>* found);

// The names of one directory, read the first time a case-variant is looked
// for in it and kept for the later look-ups, so that a run that writes
// several new files into one directory reads it once. The run records the
// names it makes and removes there itself. A name another account makes
// after the reading is not seen; it is not seen either by a reading just
// before the file is made, and the file is made with O_EXCL and renamed
// into place from a directory held open, whatever is there by then. A kept
// name that another account removed or renamed since is found gone when
// the walk looks at it, and the walk then reads the directory again
// (read_afresh, clear).
class Listing {
 public:
  // The most bytes of names kept, in the listing itself so that keeping
  // them allocates nothing; a larger directory is read again at each
  // look-up, in constant memory, as find_case_variant_at reads it.
  static constexpr std::size_t kMaxKept = 8 * 1024;

  // As find_case_variant_at; `directory_fd` is the directory listed.
  int find_case_variant(int directory_fd, std::string_view name,
                        std::string* found);
  // As find_case_variants_at, from the names kept where they are.
  int find_case_variants(int directory_fd, std::string_view name,
                         std::vector<std::string>* found);
  // Records that `name` is now there, or gone.
  void add(std::string_view name);
  void remove(std::string_view name);
  // Whether the last look-up read the directory, rather than names kept
  // from an earlier reading.
  bool read_afresh() const { return read_afresh_; }
  // Forgets the directory: the next look-up reads it.
  void clear();

 private:
  enum class State { kUnread, kKept, kTooLarge };
  // Keeps `name` after the names kept; false when there is no room.
  bool keep(std::string_view name);
  std::string_view kept() const { return {names_, size_}; }

  State state_ = State::kUnread;
  bool read_afresh_ = false;
  char names_[kMaxKept];  // each name followed by a zero byte
  std::size_t size_ = 0;
};

}  // namespace varnex::dos_names

#endif  // VARNEX_PLATFORM_DOS_NAMES_POSIX_H_
