// CHAIN.TXT, the thirty lines of WWIV doors. Every line ends in CR LF.
//
//   LINE  VALUE                        LINE  VALUE
//      1  user number                    16  seconds left
//      2  alias                          17  system path (MAX.PRM)
//      3  real name                      18  system path (MAX.PRM)
//      4  empty (call sign)              19  "MAX.LOG"
//      5  age in whole years             20  speed, "KB" for a local call
//      6  sex: "M", "F" or "?"           21  COM port number
//      7  "0" (gold)                     22  system name
//      8  last call date                 23  sysop name
//      9  screen width                   24  log-on time, seconds after
//     10  screen length                      midnight
//     11  security level                 25  seconds on line
//     12  co-sysop: "1" or "0"           26  kilobytes uploaded
//     13  sysop: "1" or "0"              27  files uploaded
//     14  ANSI: "1" or "0"               28  kilobytes downloaded
//     15  remote: "1" or "0"             29  files downloaded
//                                        30  "8N1"
//
// Lines 12 and 13 are in the format's own order (one door kit reads them
// the other way round). Door kits rewrite the file at exit with the door's
// level (11), seconds left (16), kilobytes (26, 28) and files (27, 29);
// all but the seconds are read back.
#ifndef VARNEX_DROPFILES_CHAIN_TXT_H_
#define VARNEX_DROPFILES_CHAIN_TXT_H_

#include <string>
#include <string_view>

#include "convert/caller.h"
#include "convert/changes.h"
#include "status.h"

namespace varnex {

std::string chain_txt_text(const Caller& caller);

// What the door changed in `text`, CHAIN.TXT as it left it, against what
// chain_txt_text wrote for `before`. Fails, naming `name`, with
// kDoorFileOutOfPlace when line 3, 17, 18, 22 or 23 does not read as
// written, and with kDoorFileIncomplete for fewer than 29 lines or a line
// read that is not a number its field can hold.
Status read_chain_txt(std::string_view text, const Caller& before,
                      std::string_view name, DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_CHAIN_TXT_H_
