// TRIBBS.SYS, the 20 lines of TriBBS doors. Every line ends in CR LF.
//
//   LINE  VALUE                          LINE  VALUE
//      1  user number                      11  node
//      2  real name, at most 32            12  COM port, 0 for a local call
//      3  password, at most 12             13  speed, 0 for a local call
//      4  security level                   14  locked rate: the speed
//      5  expert: "Y" or "N"               15  "Y" (hardware flow control)
//      6  ANSI: "Y" or "N"                 16  error-correcting: "Y" remote,
//      7  minutes left                         "N" local
//      8  home phone                       17  system name
//      9  location                         18  sysop name
//     10  birth date                       19  alias, at most 32
//                                          20  RIP: "Y" or "N"
//
// The format's own note has 18 lines, but the widely used door kit refuses
// fewer than 20; it reads the names and the password into 35- and 15-byte
// buffers, which a longer line overruns into the next. Its rewrite at exit
// moves every field after the password, so the file is not read back.
#ifndef VARNEX_DROPFILES_TRIBBS_SYS_H_
#define VARNEX_DROPFILES_TRIBBS_SYS_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string tribbs_sys_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_TRIBBS_SYS_H_
