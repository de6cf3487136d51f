// DOORFILE.SR, the 8 lines of Solar Realms doors. Every line ends in CR LF.
//
//   LINE  VALUE
//      1  alias (the name the caller plays under)
//      2  ANSI: "1" or "0"
//      3  IBM graphics characters: "1" with ANSI, else "0"
//      4  screen length
//      5  speed
//      6  COM port, 0 for a local call
//      7  minutes left
//      8  real name
//
// Read by that maker's doors themselves; no kit rewrites it.
#ifndef VARNEX_DROPFILES_DOORFILE_SR_H_
#define VARNEX_DROPFILES_DOORFILE_SR_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string doorfile_sr_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOORFILE_SR_H_
