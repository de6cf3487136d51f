// DORINFO1.DEF: thirteen text lines that tell a door who the system, the
// sysop and the caller are, how the caller is connected and what the
// caller may do. Every line ends in carriage return and line feed. What
// each line holds and its form: the table in door_info.cc. The node's own
// DORINFOx.DEF holds the same lines.
#ifndef VARNEX_DROPFILES_DOOR_INFO_H_
#define VARNEX_DROPFILES_DOOR_INFO_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

// The whole file's text, thirteen lines.
std::string door_info_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_INFO_H_
