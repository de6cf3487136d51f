// Every drop file the program writes, one row a format: its name, its
// writer, its reader when -o reads it back, whether it holds the caller's
// password and whether it shows the time of the run. A new format is its
// module and its row here; the command line keeps -f names as text, and the
// run resolves them against this table before it reads any file.
//
// A name is written in the case -f gives it, letter by letter ("door.sys",
// "dorinfoA.def": door kits on Linux look for their own spelling only);
// a file -f does not name is written in upper case.
#ifndef VARNEX_DROPFILES_DROP_FILE_FORMATS_H_
#define VARNEX_DROPFILES_DROP_FILE_FORMATS_H_

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/status.h"
#include "convert/caller.h"
#include "convert/changes.h"

namespace varnex {

// What a door changed in a drop file it rewrote: `bytes` is the file as the
// door left it, `before` the caller of the record as it is now, `name` the
// file's path for a failure.
using DoorFileRead = Status (*)(std::string_view bytes, const Caller& before,
                                std::string_view name,
                                DoorFileChanges* changes);

// When an -i run writes a format.
enum class Written {
  kAlways,  // every run; -f may name it only to set its case
  kNamed,   // when -f names it
  // With the named format of the row before it, in its case.
  kWithTheRowBefore,
};

// A row names every field: none has a default, so that the compiler's
// warning of a missing field (an error with -Werror) holds a new row to
// saying each of its facts.
struct DropFileFormat {
  // In upper case. A "?" stands for the node character of DORINFOx.DEF: one
  // of 1-9 or A-Z.
  std::string_view name;
  std::string (*write)(const Caller& caller);
  DoorFileRead read;  // nullptr: -o does not read it back
  Written written;
  bool holds_password;  // then only its owner may read it
  bool shows_now;       // then the run reads the clock
};

inline constexpr std::string_view kExitInfoName = "EXITINFO.BBS";

// The rows in the order an -i run writes them (and -o reads them back):
// EXITINFO.BBS first, DORINFO1.DEF last.
std::span<const DropFileFormat> drop_file_formats();

// A drop file of one run: its format and its name as written.
struct ChosenDropFile {
  const DropFileFormat* format;
  std::string name;
  // Named with a small letter: written as spelled, even beside a file whose
  // name differs in case only (the doors that want such a name look for
  // nothing else).
  bool lower_case = false;
};

// The files of a run whose -f options named `given` (each one name, in any
// case), in the table's order: the formats always written, those named and
// those written with them, each once, in the case of its last naming (a
// companion in the case of the file it comes with).
// DORINFOx.DEF is written once for every node character named, 1-9 before
// A-Z. Fails with kUnknownDropFile for the first name the table does not
// know.
Status choose_drop_files(std::span<const std::string_view> given,
                         std::vector<ChosenDropFile>* chosen);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DROP_FILE_FORMATS_H_
