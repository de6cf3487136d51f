// Reading back a text drop file that a door rewrote at its end (DOOR.SYS,
// CHAIN.TXT): each line read is compared with the line -i wrote for the
// record as it is now, and only a value the door changed becomes a change.
//
// Lines end in CR LF or LF, the last may lack its end, and lines past those
// read are ignored. Door kits rewrite names in capitals and shorten lines
// nobody reads; a kit that moves lines (one that cuts a long name short)
// would put one field's value in another's place, so the lines that hold
// the names and the paths must read as -i wrote them, letters in either
// case. Only the lines read must be numbers: an optional "-" and 1 to 10
// digits, nothing else, within what the record's field holds.
#ifndef VARNEX_DROPFILES_DOOR_FILE_READER_H_
#define VARNEX_DROPFILES_DOOR_FILE_READER_H_

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "convert/caller.h"
#include "convert/changes.h"
#include "status.h"

namespace varnex {

// The lines a text door file holds the record's counters on, 1-based; 0
// for a counter the file does not hold.
struct CounterLines {
  std::size_t kilobytes_today;
  std::size_t kilobytes_uploaded;
  std::size_t kilobytes_downloaded;
  std::size_t files_uploaded;  // read only from records that keep them
  std::size_t files_downloaded;
};

class DoorFileReader {
 public:
  // `door_text` is the file as the door left it, `written` the text -i
  // writes for the record as it is; `name` names the file in a failure.
  // A file of fewer than `needed_lines` lines is not complete.
  DoorFileReader(std::string_view door_text, std::string written,
                 std::string_view name, std::size_t needed_lines);

  // The number of lines of the door's file.
  std::size_t lines() const { return door_.size(); }

  // Fails the file as out of place unless `lines` are in place.
  void require_in_place(std::initializer_list<std::size_t> lines);
  // The security level on `line` (1-based).
  void level(std::size_t line, DoorFileChanges* changes);
  // Time credits in minutes on `line`: a whole number from -32,768 to
  // 32,767 that, when it is not 0, is added to the minutes left.
  void time_credit(std::size_t line, DoorFileChanges* changes);
  // Every counter `lines` names, each through changed_counter from the
  // record's value in `before`.
  void counters(const CounterLines& lines, const Caller& before,
                DoorFileChanges* changes);
  // ok; kDoorFileOutOfPlace when a line that must stay in place moved;
  // kDoorFileIncomplete when the file was short or a line read was no
  // number its field holds.
  const Status& status() const { return status_; }

 private:
  // The door's number on `line` (1-based) from `low` to `high`; none when
  // the status has failed, or when it is no such number (then it fails).
  std::optional<std::int64_t> number(std::size_t line, std::int64_t low,
                                     std::int64_t high);
  // The counter on `line` (0: none) of the record's field that holds
  // `before` and at most `top`: none when the door's reads as -i's did;
  // otherwise carry_text_counter of `before`.
  std::optional<std::int64_t> changed_counter(std::size_t line,
                                              std::int64_t before,
                                              std::int64_t top);
  template <typename Count>
  void count(std::size_t line, std::int64_t before, std::optional<Count>* field,
             std::int64_t top) {
    if (const auto value = changed_counter(line, before, top)) {
      *field = static_cast<Count>(*value);
    }
  }

  std::string written_text_;
  std::vector<std::string_view> door_;
  std::vector<std::string_view> written_;
  std::string name_;
  Status status_;
};

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_FILE_READER_H_
