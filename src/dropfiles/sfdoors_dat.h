// SFDOORS.DAT, the 32 lines of SpitFire doors. Every line ends in CR LF.
// What each line holds, its form and what -o reads back from it: the table
// in sfdoors_dat.cc.
//
// Door kits need all 32 lines, and rewrite them at exit with the door's
// level, minutes left, files and kilobytes; one kit writes back 31, the
// time of day left out.
#ifndef VARNEX_DROPFILES_SFDOORS_DAT_H_
#define VARNEX_DROPFILES_SFDOORS_DAT_H_

#include <string>
#include <string_view>

#include "base/status.h"
#include "convert/caller.h"
#include "convert/changes.h"

namespace varnex {

std::string sfdoors_dat_text(const Caller& caller);

// What the door changed in `text`, SFDOORS.DAT as it left it, against what
// sfdoors_dat_text wrote for `before`: the level, the files on records
// that keep them, the kilobytes. Fails as read_text_door_file does; the
// file must hold every line, or every line but the time of day.
Status read_sfdoors_dat(std::string_view text, const Caller& before,
                        std::string_view name, DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_SFDOORS_DAT_H_
