// CALLINFO.BBS, the 36 lines of Wildcat doors. Every line ends in CR LF.
// What each line holds and its form: the table in callinfo_bbs.cc. Door
// kits do not write the file back.
#ifndef VARNEX_DROPFILES_CALLINFO_BBS_H_
#define VARNEX_DROPFILES_CALLINFO_BBS_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string callinfo_bbs_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_CALLINFO_BBS_H_
