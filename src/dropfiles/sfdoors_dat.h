// SFDOORS.DAT, the 32 lines of SpitFire doors. Every line ends in CR LF.
//
//   LINE  VALUE                          LINE  VALUE
//      1  user number                      17  "FALSE" (sysop next)
//      2  real name                        18  "FALSE" (from a front end)
//      3  password                         19  "FALSE" (software flow
//      4  first name                           control)
//      5  speed, 0 for a local call        20  speed
//      6  COM port, 0 for a local call     21  "FALSE" (error-correcting)
//      7  minutes left                     22  "0" (message conference)
//      8  now, seconds after midnight      23  "0" (file area)
//      9  system path (MAX.PRM)            24  node
//     10  ANSI: "TRUE" or "FALSE"          25  "9999" (daily file limit)
//     11  security level                   26  "0" (files today)
//     12  files uploaded                   27  "9999" (daily limit in K)
//     13  files downloaded                 28  kilobytes downloaded today
//     14  minutes allowed: minutes left    29  kilobytes uploaded
//     15  log-on time, seconds after       30  kilobytes downloaded
//         midnight                         31  home phone
//     16  "0" (extra seconds)              32  location
//
// Door kits need all 32 lines, and rewrite them at exit with the door's
// level (11), minutes left (7), files (12, 13) and kilobytes (28-30).
#ifndef VARNEX_DROPFILES_SFDOORS_DAT_H_
#define VARNEX_DROPFILES_SFDOORS_DAT_H_

#include <string>
#include <string_view>

#include "convert/caller.h"
#include "convert/changes.h"
#include "status.h"

namespace varnex {

std::string sfdoors_dat_text(const Caller& caller);

// What the door changed in `text`, SFDOORS.DAT as it left it, against what
// sfdoors_dat_text wrote for `before`: the level (11), the files (12, 13)
// on records that keep them, the kilobytes (28-30). Minutes left (7) are
// the door's count-down, not read back. Fails, naming `name`, with
// kDoorFileOutOfPlace when line 2, 4 or 9 does not read as written, and
// with kDoorFileIncomplete for fewer than 32 lines or a line read that is
// not a number its field can hold.
Status read_sfdoors_dat(std::string_view text, const Caller& before,
                        std::string_view name, DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_SFDOORS_DAT_H_
