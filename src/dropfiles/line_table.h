// A text drop file described once: one row per line, in order, saying what
// the line holds (how -i writes it from the caller), the form -i writes it
// in, and what -o reads back from it. The writer renders the rows; the
// reader checks every line a door left against its row's form and reads
// the values the rows name. A format's code names its lines only here.
#ifndef VARNEX_DROPFILES_LINE_TABLE_H_
#define VARNEX_DROPFILES_LINE_TABLE_H_

#include <cstddef>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "convert/caller.h"
#include "dropfiles/text_lines.h"

namespace varnex {

// The form of a line, which a door's rewrite of it must keep. A shift of
// the lines (one inserted or dropped) moves lines onto rows of other forms,
// so a file read back must keep every line's form, not only the ones read.
// A form is held no stricter than what door kits write back: a date that a
// kit cuts, and that no shift would tell from a whole file, is kText.
enum class LineForm {
  kNumber,     // a whole number: an optional "-" and digits
  kYesNo,      // "Y" or "N", in either case
  kTrueFalse,  // "TRUE" or "FALSE", in either case
  kColorMono,  // "COLOR" or "MONO", in either case
  kDate,       // two digits, a separator, two digits, a separator, two
               // digits; blanks around it do not count
  kTime,       // two digits, ":", two digits; blanks around it do not count
  kName,       // a name: as -i wrote the line, letters in either case,
               // trailing blanks aside; or, of a longer name, the first 35
               // characters, which the most used door kit holds of a name
  kAsWritten,  // a path: as -i wrote the line, letters in either case,
               // trailing blanks aside
  kText,       // any text: kits shorten phones, locations and passwords,
               // and count down the lines of time left
};

// What -o reads back from a line; kNothing for most lines.
enum class ReadBack {
  kNothing,
  kLevel,              // the security level, 0 to 65,535
  kTimeCredit,         // minutes the door gave (or took, below 0)
  kKilobytesToday,     // the record's counters: a change only where the
  kKilobytesUploaded,  // door's value differs from the one -i wrote
  kKilobytesDownloaded,
  kFilesUploaded,  // read only from records that keep them
  kFilesDownloaded,
};

struct TextLine {
  std::size_t line;  // 1-based; the rows are in order, from 1
  void (*write)(TextLines& out, const Caller& caller);  // what it holds
  LineForm form;
  ReadBack read = ReadBack::kNothing;
};

using LineTable = std::span<const TextLine>;

// How a door kit's rewrite of a format moves its lines, which the reader
// takes back only when the file holds exactly that move.
enum class KitMove {
  kNone,
  kSplit,    // the row's text over two lines, a part of it and the rest;
             // every later line one down
  kDropped,  // the row left out, every later line one up: the file holds
             // one line less than the table
};

struct KitRewrite {
  KitMove move = KitMove::kNone;
  std::size_t line = 0;  // the row moved; never one that is read back
};

// A text fixed where the table is written: a row's `fixed<"Y">` writes "Y".
template <std::size_t N>
struct FixedLine {
  constexpr FixedLine(const char (&given)[N]) {  // NOLINT: implicit on purpose
    for (std::size_t i = 0; i < N; ++i) text[i] = given[i];
  }
  char text[N];
};
template <FixedLine kLine>
void fixed(TextLines& out, const Caller&) {
  out.add(std::string_view(kLine.text, sizeof kLine.text - 1));
}

// Whether `table` numbers its rows 1, 2, 3, ... in order: each format
// asserts it of its table, so that a row left out or put twice does not
// build.
template <std::size_t N>
constexpr bool numbered_in_order(const TextLine (&table)[N]) {
  for (std::size_t i = 0; i < N; ++i) {
    if (table[i].line != i + 1) return false;
  }
  return true;
}

// The file's text for `caller`: every row's line, each ending in CR LF.
std::string render_lines(LineTable table, const Caller& caller);

// The same for a table known where it is compiled: each row's writer is
// called directly, so that the compiler writes the lines in place as a
// writer of one line after the other would.
template <const auto& kTable>
std::string render_lines(const Caller& caller) {
  return [&]<std::size_t... kRow>(std::index_sequence<kRow...>) {
    TextLines lines;
    (kTable[kRow].write(lines, caller), ...);
    return lines.take();
  }
  (std::make_index_sequence<std::size(kTable)>{});
}

}  // namespace varnex

#endif  // VARNEX_DROPFILES_LINE_TABLE_H_
