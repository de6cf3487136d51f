// Text from files and the command line as it is shown on the operator's
// streams. Names in records are in code page 437, the character set of the
// DOS screens Maximus served; a path is in whatever the host's names are.
// Neither may put a control byte on a terminal: in an 8-bit terminal bytes
// 0x80-0x9F are controls too (0x9B starts a command, as ESC [ does). The
// records and the drop files keep their bytes; only what is shown changes.
#ifndef VARNEX_STEPS_SHOWN_TEXT_H_
#define VARNEX_STEPS_SHOWN_TEXT_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/output_stream.h"

namespace varnex {

enum class TextShown {
  // Bytes as they are, to a reader of no known character set: bytes
  // 0x80-0x9F are taken for controls.
  kEightBit,
  // UTF-8, the locale's character set: a name's bytes 0x80-0xFF become
  // the code-page-437 characters they stand for; a path, already in the
  // locale's characters, keeps them.
  kUtf8,
  // A console that shows UTF-8 (the Windows console): every byte
  // 0x80-0xFF of a name or a path becomes its code-page-437 character, as
  // the console of DOS showed it.
  kConsole,
};

// How `stream` shows text, given the process environment as "NAME=value"
// entries: a stream read by the locale is UTF-8 when the first of LC_ALL,
// LC_CTYPE and LANG that is set and not empty names the UTF-8 character
// set ("en_US.UTF-8", "C.utf8").
TextShown text_shown(const OutputStream& stream,
                     std::span<const char* const> environment);

// The code-page-437 character of `byte` 0x80-0xFF, as a Unicode code point.
char32_t code_page_437(std::uint8_t byte);

// A name from a record, for a status line: control bytes as blanks; bytes
// 0x80-0xFF as code-page-437 characters, or for kEightBit bytes 0x80-0x9F
// as blanks.
std::string shown_name(std::string_view name, TextShown shown);

// A path or other text of the operator's, for a message: each control
// character as "?" (bytes 0x00-0x1F and 0x7F; for kEightBit bytes
// 0x80-0x9F; for kUtf8 the UTF-8 characters U+0080-U+009F).
std::string shown_path(std::string_view path, TextShown shown);

}  // namespace varnex

#endif  // VARNEX_STEPS_SHOWN_TEXT_H_
