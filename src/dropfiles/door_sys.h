// DOOR.SYS, the 52-line form (door kits also take the first 31 lines
// alone). Every line ends in CR LF.
//
//   LINE  VALUE                          LINE  VALUE
//      1  "COM<port>:", COM0: local        27  "X" (default protocol)
//      2  speed                            28  files uploaded
//      3  "8"                              29  files downloaded
//      4  node                             30  kilobytes downloaded today
//      5  speed (the locked rate)          31  "9999" (daily limit in K)
//    6-9  "Y" (screen, printer, bell,      32  birth date
//         alarm)                           33  system path (MAX.PRM)
//     10  real name                        34  system path (MAX.PRM)
//     11  location                         35  sysop name
//     12  home phone                       36  alias
//     13  data phone                       37  "00:00" (next event)
//     14  password                         38  "Y" remote, "N" local
//     15  security level                   39  "N"
//     16  calls                            40  "Y" (record locking)
//     17  last call date                   41  "7" (default colour)
//     18  seconds left                     42  "0" (time credits)
//     19  minutes left                     43  last call date (new files)
//     20  "GR", "RIP" or "NG"              44  now, HH:MM
//     21  screen length                    45  time of the last call
//     22  expert: "Y" or "N"               46  "9999" (daily file limit)
//     23  "1,2,3,4,5,6,7" (conferences)    47  "0" (files today)
//     24  "1" (conference last in)         48  kilobytes uploaded
//     25  expiry date, else "01/01/99"     49  kilobytes downloaded
//     26  user number                      50  empty (comment)
//                                          51  "0" (doors opened)
//                                          52  messages posted
//
// Door kits rewrite it when the door ends, with the door's values in lines
// 15, 18 and 19, 28 to 30, 42, 48 and 49; names in capitals, line 5 as "1"
// on a local call. Read back are 15, 28 to 30 (counters), 42 (minutes the
// door gave or took) and 48 and 49.
#ifndef VARNEX_DROPFILES_DOOR_SYS_H_
#define VARNEX_DROPFILES_DOOR_SYS_H_

#include <string>
#include <string_view>

#include "convert/caller.h"
#include "convert/changes.h"
#include "status.h"

namespace varnex {

std::string door_sys_text(const Caller& caller);

// What the door changed in `text`, DOOR.SYS as it left it, against what
// door_sys_text wrote for `before`, the caller of the record as it is.
// Fails, naming `name`, with kDoorFileOutOfPlace when line 10, 33, 34 or 35
// does not read as written, and with kDoorFileIncomplete for fewer than 31
// lines or a line read that is not a number its field can hold.
Status read_door_sys(std::string_view text, const Caller& before,
                     std::string_view name, DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_SYS_H_
