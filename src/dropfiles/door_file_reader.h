// Reading back a text drop file that a door rewrote at its end (DOOR.SYS,
// CHAIN.TXT, SFDOORS.DAT): the file is read only when every line -i wrote
// keeps the form its row in the format's table gives it, and each value
// read is compared with the line -i wrote for the record as it is now, so
// that only a value the door changed becomes a change.
//
// Lines end in CR LF or LF, the last may lack its end, and lines past the
// last row are ignored. Door kits rewrite names in capitals, shorten the
// lines nobody reads and count down the time left; a kit that moves lines
// (one that splits a long name, or inserts or drops a line) would put one
// field's value in another's place, and the rows' forms catch the move: a
// line of the wrong form, or a name or path that no longer reads as
// written, leaves the whole file out. The one move a format's kit is known
// to make (KitRewrite) is taken back when the file holds exactly that
// move, and the file is then judged as a whole one.
#ifndef VARNEX_DROPFILES_DOOR_FILE_READER_H_
#define VARNEX_DROPFILES_DOOR_FILE_READER_H_

#include <cstddef>
#include <string_view>

#include "base/status.h"
#include "convert/caller.h"
#include "convert/changes.h"
#include "dropfiles/line_table.h"

namespace varnex {

// Whether `line`, as a door left it, keeps `form`; `written` is the line
// -i wrote. A number may have blanks around it, a sign, and any number of
// digits: the lines whose numbers are read keep a stricter rule (below).
bool keeps_form(std::string_view line, LineForm form, std::string_view written);

// What the door changed in `door_text` against what `table` renders for
// `before`, the caller of the record as it is. A file may end after
// `shortest` lines; a value is read only from a line the file holds. Fails,
// naming `name`, with kDoorFileIncomplete for fewer lines, with
// kDoorFileOutOfPlace when a line that is not read does not keep its form,
// and with kDoorFileIncomplete when a line read holds no number its field
// can hold (an optional "-" and 1 to 10 digits, nothing else, in range).
// A file that fails so is read as `kit` moves the lines, when it holds that
// move exactly; when that fails too, the failure is the whole file's.
// `changes` is filled only when the file is read.
Status read_text_door_file(std::string_view door_text, LineTable table,
                           std::size_t shortest, KitRewrite kit,
                           const Caller& before, std::string_view name,
                           DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_FILE_READER_H_
