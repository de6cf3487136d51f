// TRIBBS.SYS, the 20 lines of TriBBS doors. Every line ends in CR LF.
// What each line holds and its form: the table in tribbs_sys.cc.
//
// The format's own note has 18 lines, but the widely used door kit refuses
// fewer than 20. Its rewrite at exit moves every field after the password,
// so the file is not read back.
#ifndef VARNEX_DROPFILES_TRIBBS_SYS_H_
#define VARNEX_DROPFILES_TRIBBS_SYS_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string tribbs_sys_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_TRIBBS_SYS_H_
