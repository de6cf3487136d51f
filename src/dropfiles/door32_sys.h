// DOOR32.SYS, eleven lines for 32-bit doors. Every line ends in CR LF.
// What each line holds and its form: the table in door32_sys.cc. Door kits
// do not write the file back.
#ifndef VARNEX_DROPFILES_DOOR32_SYS_H_
#define VARNEX_DROPFILES_DOOR32_SYS_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string door32_sys_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR32_SYS_H_
