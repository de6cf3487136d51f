#include "steps/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fakes.h"

namespace varnex {
namespace {

// A stream whose reader the test chooses.
class ReadStream : public testing::StringStream {
 public:
  explicit ReadStream(StreamReader reader) : reader_(reader) {}
  StreamReader reader() const override { return reader_; }

 private:
  StreamReader reader_;
};

// Code page 437 as the IBM PC drew it, bytes 0x80-0xFF, sixteen to a row
// (0xFF is the no-break space).
const char* const kCodePage437Rows[8] = {
    "ÇüéâäàåçêëèïîìÄÅ", "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",      "áíóúñÑªº¿⌐¬½¼¡«»",
    "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐", "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",      "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
    "αßΓπΣσµτΦΘΩδ∞φε∩", "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0",
};

TEST(ShownName, EveryHighByteIsItsCodePage437Character) {
  for (int row = 0; row < 8; ++row) {
    std::string bytes;
    for (int column = 0; column < 16; ++column) {
      bytes.push_back(static_cast<char>(0x80 + row * 16 + column));
    }
    SCOPED_TRACE(kCodePage437Rows[row]);
    EXPECT_EQ(shown_name(bytes, TextShown::kUtf8), kCodePage437Rows[row]);
    EXPECT_EQ(shown_name(bytes, TextShown::kConsole), kCodePage437Rows[row]);
  }
}

TEST(ShownName, ControlsAreBlanksAndHighBytesFollowTheReader) {
  static const struct {
    const char* name;
    TextShown shown;
    const char* expected;
  } cases[] = {
      {"J\x81rgen M\x94ller", TextShown::kUtf8, "Jürgen Möller"},
      {"J\x81rgen M\x94ller", TextShown::kConsole, "Jürgen Möller"},
      // 0x81 and 0x94 would be controls to an 8-bit terminal.
      {"J\x81rgen M\x94ller", TextShown::kEightBit, "J rgen M ller"},
      // 0x9B is the 8-bit CSI: never raw to such a terminal.
      {"\x9b"
       "2J",
       TextShown::kEightBit, " 2J"},
      {"\x9b"
       "2J",
       TextShown::kUtf8, "¢2J"},
      // Above 0x9F the bytes are no controls, and pass.
      {"Ren\xe9", TextShown::kEightBit, "Ren\xe9"},
      {"Ren\x82", TextShown::kUtf8, "René"},
      {"a\x1b[31mb\x7f\tc\r\n", TextShown::kUtf8, "a [31mb  c  "},
      {"a\x1b[31mb\x7f\tc\r\n", TextShown::kEightBit, "a [31mb  c  "},
      {"Anna Maria", TextShown::kEightBit, "Anna Maria"},
      {"", TextShown::kUtf8, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(shown_name(c.name, c.shown), c.expected);
  }
}

TEST(ShownPath, ControlCharactersAreQuestionMarks) {
  static const struct {
    std::string path;
    TextShown shown;
    const char* expected;
  } cases[] = {
      {"C:\\MAX\x1b]0;owned\x07\\MAX.PRM", TextShown::kEightBit,
       "C:\\MAX?]0;owned?\\MAX.PRM"},
      {"C:\\MAX\x1b]0;owned\x07\\MAX.PRM", TextShown::kUtf8,
       "C:\\MAX?]0;owned?\\MAX.PRM"},
      {"door\x7f\n", TextShown::kConsole, "door??"},
      {std::string("a\0b", 3), TextShown::kUtf8, "a?b"},
      // An 8-bit terminal: 0x9B is CSI, 0x84 IND; 0xE9 is a letter.
      {"d\x9b"
       "2Jd\x84\xe9",
       TextShown::kEightBit, "d?2Jd?\xe9"},
      // UTF-8: a path's characters pass as they are, "é" among them...
      {"/srv/bbs/caf\xc3\xa9", TextShown::kUtf8, "/srv/bbs/caf\xc3\xa9"},
      // ...but U+009B, the CSI control in UTF-8, is one "?".
      {"/srv/\xc2\x9b"
       "2J/x",
       TextShown::kUtf8, "/srv/?2J/x"},
      // U+00A0 is no control.
      {"/srv/\xc2\xa0", TextShown::kUtf8, "/srv/\xc2\xa0"},
      // A lone byte that is no UTF-8 is left for the terminal to replace.
      {"/srv/\x9b", TextShown::kUtf8, "/srv/\x9b"},
      // The Windows console shows a path's bytes as DOS did: code page 437.
      {"C:\\M\x81SIK", TextShown::kConsole, "C:\\MüSIK"},
      {"C:\\MAX\\MAX.PRM", TextShown::kEightBit, "C:\\MAX\\MAX.PRM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expected);
    EXPECT_EQ(shown_path(c.path, c.shown), c.expected);
  }
}

TEST(TextShown, TheLocaleVariablesInTheirOrderDecide) {
  static const struct {
    std::vector<const char*> environment;
    TextShown expected;
  } cases[] = {
      {{}, TextShown::kEightBit},
      {{"LANG=en_US.UTF-8"}, TextShown::kUtf8},
      {{"LANG=de_DE.utf8"}, TextShown::kUtf8},
      {{"LANG=C.UTF-8"}, TextShown::kUtf8},
      {{"LANG=sv_SE.UTF-8@euro"}, TextShown::kUtf8},
      {{"LC_CTYPE=UTF-8"}, TextShown::kUtf8},
      {{"LANG=C"}, TextShown::kEightBit},
      {{"LANG=POSIX"}, TextShown::kEightBit},
      {{"LANG=de_DE.ISO-8859-1"}, TextShown::kEightBit},
      {{"LANG=en_US.UTF-16"}, TextShown::kEightBit},
      // LC_ALL first, then LC_CTYPE, then LANG.
      {{"LANG=en_US.UTF-8", "LC_ALL=C"}, TextShown::kEightBit},
      {{"LC_ALL=C.UTF-8", "LANG=C"}, TextShown::kUtf8},
      {{"LANG=en_US.UTF-8", "LC_CTYPE=de_DE.ISO-8859-1"}, TextShown::kEightBit},
      {{"LC_CTYPE=en_US.UTF-8", "LANG=C"}, TextShown::kUtf8},
      // Set but empty counts as not set.
      {{"LC_ALL=", "LANG=en_US.UTF-8"}, TextShown::kUtf8},
      // Other variables, and names that only begin alike, say nothing.
      {{"LC_MESSAGES=en_US.UTF-8", "LANGUAGE=en_US.UTF-8"},
       TextShown::kEightBit},
      {{"XLANG=en_US.UTF-8"}, TextShown::kEightBit},
  };
  const ReadStream by_locale(StreamReader::kByLocale);
  for (const auto& c : cases) {
    std::string trace;
    for (const std::string_view entry : c.environment) {
      trace.append(entry).append(" ");
    }
    SCOPED_TRACE(trace);
    EXPECT_EQ(text_shown(by_locale, c.environment), c.expected);
  }
}

TEST(TextShown, AStreamThatKnowsItsReaderIgnoresTheLocale) {
  const std::vector<const char*> utf8{"LANG=en_US.UTF-8"};
  const std::vector<const char*> none;
  EXPECT_EQ(text_shown(ReadStream(StreamReader::kUnicodeConsole), none),
            TextShown::kConsole);
  EXPECT_EQ(text_shown(ReadStream(StreamReader::kBytes), utf8),
            TextShown::kEightBit);
}

}  // namespace
}  // namespace varnex
