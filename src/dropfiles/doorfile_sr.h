// DOORFILE.SR, the 8 lines of Solar Realms doors. Every line ends in CR LF.
// What each line holds and its form: the table in doorfile_sr.cc. Read by
// that maker's doors themselves; no kit rewrites it.
#ifndef VARNEX_DROPFILES_DOORFILE_SR_H_
#define VARNEX_DROPFILES_DOORFILE_SR_H_

#include <string>

#include "convert/caller.h"

namespace varnex {

std::string doorfile_sr_text(const Caller& caller);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOORFILE_SR_H_
