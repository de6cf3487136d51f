// CALLINFO.BBS, the 36 lines of Wildcat doors. Every line ends in CR LF.
//
//   LINE  VALUE                          LINE  VALUE
//      1  real name                        19  "EXPERT" or "NOVICE"
//      2  speed code: 5 local, 1 = 300,    20  "All" (protocol)
//         2 = 1200, 0 = 2400, 3 = 9600,    21  last call date (new files)
//         4 = 19200, 6 = 38400, 7 other    22  calls
//      3  location                         23  screen length
//      4  security level                   24  "0" (highest message read)
//      5  minutes left                     25  files uploaded
//      6  "COLOR" or "MONO"                26  files downloaded
//      7  password                         27  "8"
//      8  user number                      28  "LOCAL" or "REMOTE"
//      9  seconds left                     29  "COM<port>"
//     10  now, HH:MM                       30  birth date
//     11  now, "HH:MM MM/DD/YY"            31  speed
//     12  "ABCDEFGH" (conferences)         32  "FALSE"
//     13  "0" (files today)                33  "Normal Connection"
//     14  "9999" (daily file limit)        34  now, "MM/DD/YY HH:MM"
//     15  kilobytes downloaded today       35  node
//     16  "9999" (daily limit in K)        36  "0" (door number)
//     17  home phone
//     18  last call, "MM/DD/YY HH:MM"
//
// Door kits do not write the file back.
#ifndef VARNEX_DROPFILES_CALLINFO_BBS_H_
#define VARNEX_DROPFILES_CALLINFO_BBS_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string callinfo_bbs_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_CALLINFO_BBS_H_
