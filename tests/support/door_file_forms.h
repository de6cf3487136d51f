// The form of each line of the text files -o reads back, as the files'
// descriptions give them, one letter a line from line 1:
//   N  a whole number
//   Y  "Y" or "N"
//   B  "TRUE" or "FALSE"
//   D  a date: two digits, a separator, two digits, a separator, two digits
//   H  a time: two digits, ":", two digits
//   S  a name: read as -i wrote it, in any case, or of a name longer than
//      35 characters the first 35 (what the most used door kit holds)
//   P  a path: read as -i wrote it, in any case
//   T  any text (phones, password, location, the time left that door kits
//      count down, and the dates that kits cut or that no moved line
//      would land on unnoticed)
// and the one rewrite that moves lines which a door kit is known to make
// of the file. Written here from the descriptions, never from the
// program's tables, so that the tests and the fuzz target hold the program
// to them.
#ifndef VARNEX_TESTS_SUPPORT_DOOR_FILE_FORMS_H_
#define VARNEX_TESTS_SUPPORT_DOOR_FILE_FORMS_H_

#include <cstddef>
#include <string_view>
#include <vector>

namespace varnex::testing {

struct DoorFileForms {
  const char* name;
  const char* forms;
  std::size_t shortest;  // the fewest lines a file may end after
  // The most used door kit's DOS version: the line it writes over two (a
  // part of it, then the rest, every later line one down), or the line it
  // leaves out (every later line one up, one line less in all); 0: none.
  std::size_t split_by_kit = 0;
  std::size_t dropped_by_kit = 0;
};

inline constexpr DoorFileForms kDoorFileForms[] = {
    {"DOOR.SYS",
     // 1-9: port, speed, data bits, node, locked rate, four flags
     "TNNNNYYYY"
     // 10-19: name, location, phones, password, level, calls, last call,
     // seconds and minutes left
     "STTTTNNTTT"
     // 20-29: graphics, length, expert, conferences, conference, expiry,
     // user number, protocol, files up and down
     "TNYTNTNTNN"
     // 30-39: K today, K limit, birth date, paths, sysop, alias, next
     // event, remote, two flags
     "NNDPPSSHYY"
     // 40-49: record locking, colour, time credits, new-files date, now,
     // last call's time, file limit, files today, K up, K down
     "YNNTHHNNNN"
     // 50-52: comment, doors opened, messages
     "TNN",
     31},
    {"CHAIN.TXT",
     // 1-10: user number, alias, name, call sign, age, sex, gold, last
     // call (the kit keeps 7 characters of it), width, length
     "NSSTNTNTNN"
     // 11-20: level, co-sysop, sysop, ANSI, remote, seconds left, paths,
     // log, speed ("KB" for a local call)
     "NNNNNTPPTT"
     // 21-30: port, system, sysop, log-on, seconds on, K up, files up,
     // K down, files down, "8N1"
     "NSSNNNNNNT",
     29,
     // the sysop's name, read into 15 bytes
     23},
    {"SFDOORS.DAT",
     // 1-10: user number, name, password, first name, speed, port,
     // minutes left, now, path, ANSI
     "NSTSNNTNPB"
     // 11-20: level, files up and down, minutes allowed, log-on, extra
     // seconds, three flags, speed
     "NNNTNNBBBN"
     // 21-32: flag, conference, area, node, limits, K today, up, down,
     // phone, location
     "BNNNNNNNNNTT",
     32, 0,
     // the time of day
     8},
};

// Whether `line`, as a door left it, fits the form `form` of a line that
// -i wrote as `written`. A number may have blanks around it and a sign, a
// date or a time blanks around it; a yes/no value, a name and a path may
// be in either case, a name or path with trailing blanks.
bool fits_form(char form, std::string_view line, std::string_view written);

// Whether the door's `lines` fit `format` line by line against -i's
// `written` ones, at least `shortest` of them: as they stand, or with the
// kit's move taken back when they hold exactly that move (the line split
// joins into -i's, or the file is one line short of -i's).
bool fits_forms(const DoorFileForms& format,
                const std::vector<std::string_view>& lines,
                const std::vector<std::string_view>& written);

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_DOOR_FILE_FORMS_H_
