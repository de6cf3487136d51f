// DOOR.SYS, the 52-line form (door kits also take the first 31 lines
// alone). Every line ends in CR LF. What each line holds, its form and what
// -o reads back from it: the table in door_sys.cc.
//
// Door kits rewrite it when the door ends, with the door's level, time
// left, files, kilobytes and time credits; names in capitals, the locked
// rate as "1" on a local call, and from a DOS kit the kilobytes in 16
// bits. Read back are the level, the counters and the minutes the door
// gave or took.
#ifndef VARNEX_DROPFILES_DOOR_SYS_H_
#define VARNEX_DROPFILES_DOOR_SYS_H_

#include <string>
#include <string_view>

#include "base/status.h"
#include "convert/caller.h"
#include "convert/changes.h"

namespace varnex {

std::string door_sys_text(const Caller& caller);

// What the door changed in `text`, DOOR.SYS as it left it, against what
// door_sys_text wrote for `before`, the caller of the record as it is.
// Fails as read_text_door_file does; the file may end after 31 lines.
Status read_door_sys(std::string_view text, const Caller& before,
                     std::string_view name, DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_SYS_H_
