// DORINFO1.DEF: thirteen text lines that tell a door who the system, the
// sysop and the caller are, how the caller is connected and what the
// caller may do. Every line ends in carriage return and line feed.
//
//   LINE  VALUE
//      1  system name (MAX.PRM)
//      2  sysop's first name (MAX.PRM)
//      3  the rest of the sysop's name, empty when it has no blank
//      4  COM port: COM0 for a local call, else -s, else MAX.PRM's port + 1
//      5  "<speed> BAUD,N,8,1"
//      6  " 0"
//      7  caller's first name
//      8  the rest of the caller's name, empty when it has no blank
//      9  caller's location, as cut to 25 characters
//     10  video mode 0, 1 or 2 (any other value gives 0)
//     11  security level
//     12  minutes left for the call
//     13  "-1"
#ifndef VARNEX_DROPFILES_DOOR_INFO_H_
#define VARNEX_DROPFILES_DOOR_INFO_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

// The whole file's text, thirteen lines.
std::string door_info_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_INFO_H_
