// CHAIN.TXT, the thirty lines of WWIV doors. Every line ends in CR LF.
// What each line holds, its form and what -o reads back from it: the table
// in chain_txt.cc.
//
// Door kits rewrite the file at exit with the door's level, seconds left,
// kilobytes and files; all but the seconds are read back, from a kit that
// splits the sysop's name over two lines too.
#ifndef VARNEX_DROPFILES_CHAIN_TXT_H_
#define VARNEX_DROPFILES_CHAIN_TXT_H_

#include <string>
#include <string_view>

#include "base/status.h"
#include "convert/caller.h"
#include "convert/changes.h"

namespace varnex {

std::string chain_txt_text(const Caller& caller);

// What the door changed in `text`, CHAIN.TXT as it left it, against what
// chain_txt_text wrote for `before`. Fails as read_text_door_file does;
// the file may end after files downloaded, the last line read, and may
// hold the sysop's name over lines 23 and 24.
Status read_chain_txt(std::string_view text, const Caller& before,
                      std::string_view name, DoorFileChanges* changes);

}  // namespace varnex

#endif  // VARNEX_DROPFILES_CHAIN_TXT_H_
