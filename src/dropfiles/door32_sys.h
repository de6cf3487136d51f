// DOOR32.SYS, eleven lines for 32-bit doors. Every line ends in CR LF.
//
//   LINE  VALUE
//      1  comm type: 2 (telnet) for a remote call given -c; otherwise 0,
//         the door's console (on Linux its standard input and output)
//      2  the -c handle for a remote call; otherwise 0
//      3  speed
//      4  "Maximus"
//      5  user number
//      6  real name
//      7  alias
//      8  security level
//      9  minutes left
//     10  emulation: 0 plain, 1 ANSI, 2 AVATAR, 3 RIP
//     11  node
//
// Line 2 is a handle the door inherits, which only the program that owns
// the connection can give: a COM port number there would be taken as a
// handle. Door kits do not write the file back.
#ifndef VARNEX_DROPFILES_DOOR32_SYS_H_
#define VARNEX_DROPFILES_DOOR32_SYS_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string door32_sys_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR32_SYS_H_
