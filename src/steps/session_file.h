// VARNEX.SES: the record of one door session, which -i writes in the drop
// directory after every drop file, and which -o (and the next -i) reads.
//
// A short text, one line per fact, each line ending in LF (a CR before it
// is taken too, as an editor on DOS leaves it). The first line names the
// format and its version; the others are "key=value", in this order:
//
//   LINE           COUNT   HOLDS
//   Varnex door session 2
//                  1       the format and its version
//   task=          1       the task number, decimal, 0 to 254
//   last_user=     1       the last-user file's path as -i built it
//   caller=        1       the caller's name as EXITINFO.BBS holds it
//   began=         1       when -i ran, local time, "YYYY-MM-DD HH:MM:SS"
//   carried_back=  1       "no"; "carrying" once -o is about to write the
//                          record; "yes" once -o has written it and ended
//                          its clean-up with files left in the directory
//   record_before= 1 unless "no"   the last-user file before -o wrote it:
//                          "SIZE DIGEST", its size in bytes and the SHA-256
//                          of its bytes in 64 lower-case hexadecimal digits
//   record_after=  1 unless "no"   the same, as -o wrote it
//   drop_file=     1 or more  a drop file -i wrote, its name in the case
//                          written, in the order written
//   variant=       any     a name that differed from a drop file's in case
//                          only and was in the directory when -i ran:
//                          "NAME VOLUME FILE SIZE SECONDS.NANOSECONDS"
//                          (device and inode, or volume serial and file ID;
//                          its size; the last change of its bytes)
//   remove=        any     a file the clean-up after the record's write
//                          removes (carrying only)
//   left=          any     a file that stays in the directory: a drop file,
//                          or one a door wrote under a name that differs
//                          from one in case only (carrying and yes only)
//
// Version 1, which earlier builds wrote, is the same without the record
// lines and the remove lines, with "no" or "yes" alone; it is read as it
// was written. A value is its bytes as they are, except that a control
// character (0x00 to 0x1F, 0x7F) and "%" are written "%" and two
// upper-case hexadecimal digits. The file holds no password. A text that
// does not follow this form in every line is no session at all.
#ifndef VARNEX_STEPS_SESSION_FILE_H_
#define VARNEX_STEPS_SESSION_FILE_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "dropfiles/drop_file_formats.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "steps/session_values.h"

namespace varnex {

inline constexpr std::string_view kSessionFileName = "VARNEX.SES";
// Beside it: an empty file that -r locks while its door runs, made the
// first time and never replaced, so that the session file can be.
inline constexpr std::string_view kSessionLockFileName = "VARNEX.LCK";

// The largest session file read; a larger one is none.
inline constexpr std::size_t kMaxSessionFileSize = 16 * 1024;

// How far -o has gone with a session.
enum class CarriedBack {
  kNo,        // the door's changes are not in the record
  kCarrying,  // -o is writing the record, or stopped before its clean-up
              // was done: the record tells which (record_before, _after)
  kYes,       // the record is written and files stayed in the directory
};

RecordIdentity identity_of(std::span<const std::uint8_t> bytes);

struct DoorSession {
  int task = 0;
  std::string last_user;
  std::string caller;
  LocalTime began;
  CarriedBack carried_back = CarriedBack::kNo;
  // Unless kNo (or read from version 1): the record before and after -o.
  RecordIdentity record_before;
  RecordIdentity record_after;
  // Names alone, never paths: each is one of the drop files the program
  // writes, in upper or lower case as it writes them.
  std::vector<std::string> drop_files;
  // What the reader found `drop_files` to stand for (session_drop_files);
  // the writer does not look at it.
  std::vector<ChosenDropFile> chosen;
  std::vector<NamedFile> variants;
  // Each one of `drop_files`, or differs from one in case only: what the
  // clean-up removes (carrying only), and what stays.
  std::vector<std::string> removing;
  std::vector<std::string> left;
};

// The drop files that `names` (a session's, in the case written) stand
// for; false unless they are, each once, the files an -i run writes when
// -f names them.
bool session_drop_files(const std::vector<std::string>& names,
                        std::vector<ChosenDropFile>* chosen);

// The session as its file holds it, in version 2.
std::string render_session(const DoorSession& session);

// Reads a session file's bytes, version 1 or 2; false, with `session`
// unspecified, for a text that is not one (see the header comment): an
// unknown first line, a line missing, out of order or of another form, a
// drop file, a file removed or a file left that is not one of the
// program's drop file names as it writes them (or that holds a path), a
// variant that is not a variant of one.
bool parse_session(std::string_view text, DoorSession* session);

}  // namespace varnex

#endif  // VARNEX_STEPS_SESSION_FILE_H_
