/*
 * Tests keeps_form, which decides whether a line left by a door still fits the form in which it
 * was written. One table pairs each line with its form, the text first written there and the
 * verdict expected, and a single loop runs it. For numbers, dates, times and fixed words the shape
 * decides and the value may change; names and kAsWritten lines are held against the written text,
 * letter case aside.
 */
#include "dropfiles/door_file_reader.h"

#include <gtest/gtest.h>

namespace varnex {
namespace {

// What a door may leave on a line of each form, and what it may not.
TEST(KeepsForm, EachFormAgainstWhatDoorsWrite) {
  using F = LineForm;
  // A number needs a digit but has no upper limit here, so fourteen digits pass. In a name, blanks
  // at the end do not count but a blank in front does. A name may also come back cut, but only at
  // 35 characters: of a 36-character name the first 35 pass and the first 34 do not. If the 35th
  // is a blank, 34 pass as well, since the blank at the end is ignored.
  static const struct {
    const char* line;
    LineForm form;
    const char* written;  // what -i wrote on the line
    bool keeps;
  } cases[] = {
      {"12", F::kNumber, "12", true},
      {"0", F::kNumber, "12", true},
      {"-7", F::kNumber, "12", true},
      {"+7", F::kNumber, "12", true},
      {"  12 ", F::kNumber, "12", true},
      {"12345678901234", F::kNumber, "12", true},
      {"", F::kNumber, "12", false},
      {"-", F::kNumber, "12", false},
      {"1.5", F::kNumber, "12", false},
      {"12 3", F::kNumber, "12", false},
      {"abc", F::kNumber, "12", false},
      {"Y", F::kYesNo, "N", true},
      {"n", F::kYesNo, "N", true},
      {"YES", F::kYesNo, "Y", false},
      {"", F::kYesNo, "Y", false},
      {"1", F::kYesNo, "Y", false},
      {"TRUE", F::kTrueFalse, "FALSE", true},
      {"mono", F::kColorMono, "COLOR", true},
      {"COLOUR", F::kColorMono, "COLOR", false},
      {"false", F::kTrueFalse, "FALSE", true},
      {"Y", F::kTrueFalse, "FALSE", false},
      {"12/31/99", F::kDate, "12/31/99", true},
      // No calendar check, any separator, blanks around.
      {"00/00/80", F::kDate, "12/31/99", true},
      {"99-99-99", F::kDate, "12/31/99", true},
      {" 03.05.00  ", F::kDate, "12/31/99", true},
      {"12/31/1999", F::kDate, "12/31/99", false},
      {"1/31/99", F::kDate, "12/31/99", false},
      {"12/3 /99", F::kDate, "12/31/99", false},
      {"12 31 99", F::kDate, "12/31/99", false},
      {"123199", F::kDate, "12/31/99", false},
      {"14:03", F::kTime, "00:00", true},
      {" 99:99 ", F::kTime, "00:00", true},
      {"14.03", F::kTime, "00:00", false},
      {"14:03:09", F::kTime, "00:00", false},
      {"1403", F::kTime, "00:00", false},
      {"ANNA MARIA LINDQVIST", F::kName, "Anna Maria Lindqvist", true},
      {"Anna Maria Lindqvist   ", F::kName, "Anna Maria Lindqvist", true},
      {"Anna Maria Lindqvist", F::kName, "Anna Maria Lindqvist  ", true},
      {" Anna Maria Lindqvist", F::kName, "Anna Maria Lindqvist", false},
      {"Anna Maria Lindq", F::kName, "Anna Maria Lindqvist", false},
      // The most used door kit holds 35 characters of a name.
      {"BARTHOLOMEW MNOPQRSTUVWXYZABCDEFGHI", F::kName,
       "Bartholomew mnopqrstuvwxyzabcdefghij", true},
      {"Bartholomew mnopqrstuvwxyzabcdefgh", F::kName,
       "Bartholomew mnopqrstuvwxyzabcdefghij", false},
      {"Bartholomew mnopqrstuvwxyzabcdefgh", F::kName,
       "Bartholomew mnopqrstuvwxyzabcdefghi", false},
      {"Bartholomew mnopqrstuvwxyzabcdefghi", F::kName,
       "Bartholomew mnopqrstuvwxyzabcdefghi", true},
      // The 35th character a blank: the kit's line has 34 and the blank.
      {"Bartholomew mnopqrstuvwxyzabcdefgh ", F::kName,
       "Bartholomew mnopqrstuvwxyzabcdefgh jk", true},
      {"Bartholomew mnopqrstuvwxyzabcdefgh", F::kName,
       "Bartholomew mnopqrstuvwxyzabcdefgh jk", true},
      // A path is no name: no kit cuts it.
      {"C:\\MAXIMUS\\DOORS\\LONG\\PATH\\NAME\\ONE", F::kAsWritten,
       "C:\\MAXIMUS\\DOORS\\LONG\\PATH\\NAME\\ONE\\TWO", false},
      {"c:\\max", F::kAsWritten, "C:\\MAX", true},
      {"", F::kAsWritten, "C:\\MAX", false},
      {"", F::kText, "Oslo", true},
      {"    2820.00", F::kText, "2820", true},
  };
  // The struct has no name, so auto is the way to refer to a row.
  for (const auto& c : cases) {
    // All rows share one check, so this text tells which of them failed. The std::string is needed
    // because two char pointers cannot be added.
    SCOPED_TRACE(std::string(c.line) + " against " + c.written);
    // EXPECT_EQ lets the loop go on after a failure, so one run shows every row that is wrong.
    EXPECT_EQ(keeps_form(c.line, c.form, c.written), c.keeps);
  }
}

}  // namespace
}  // namespace varnex
