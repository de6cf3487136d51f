// Reading back a text drop file that a door rewrote at its end (DOOR.SYS,
// CHAIN.TXT): each line read is compared with the line -i wrote for the
// record as it is now, and only a value the door changed becomes a change.
//
// Lines end in CR LF or LF, the last may lack its end, and lines past those
// read are ignored. Only the lines read must be numbers: an optional "-"
// and 1 to 10 digits, nothing else, within what the record's field holds
// (a level from 0 to 65,535, a count or a time of at least 0).
#ifndef VARNEX_DROPFILES_DOOR_FILE_READER_H_
#define VARNEX_DROPFILES_DOOR_FILE_READER_H_

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/caller.h"
#include "convert/changes.h"
#include "status.h"

namespace varnex {

class DoorFileReader {
 public:
  // `door_text` is the file as the door left it, `written` the text -i
  // writes for the record as it is; `name` names the file in a failure.
  // A file of fewer than `needed_lines` lines is not complete.
  DoorFileReader(std::string_view door_text, std::string written,
                 std::string_view name, std::size_t needed_lines);

  // The number of lines of the door's file.
  std::size_t lines() const { return door_.size(); }

  // The security level on `line` (1-based).
  void level(std::size_t line, DoorFileChanges* changes);
  // Minutes left on `line`: a change moves the record's minutes left by as
  // many minutes. True when the door changed them.
  bool minutes_left(std::size_t line, const Caller& before,
                    DoorFileChanges* changes);
  // Seconds left on `line`, taken as whole minutes, rounded down.
  void seconds_left(std::size_t line, const Caller& before,
                    DoorFileChanges* changes);
  // A count on `line`, taken as it stands.
  template <typename Count>
  void count(std::size_t line, std::optional<Count>* field) {
    if (const auto value =
            changed(line, 0, std::numeric_limits<Count>::max())) {
      *field = static_cast<Count>(*value);
    }
  }

  // ok, or kDoorFileIncomplete when the file was short or a line read was
  // no number its field holds.
  const Status& status() const { return status_; }

 private:
  // The door's number on `line` when it is not what -i wrote; none when it
  // is, or when the line is no number in [low, high] (then the status
  // fails).
  std::optional<std::int64_t> changed(std::size_t line, std::int64_t low,
                                      std::int64_t high);
  // The number -i wrote on `line`.
  std::int64_t written_number(std::size_t line) const;
  void set_minutes_left(const Caller& before, std::int64_t change,
                        DoorFileChanges* changes);

  std::string written_text_;
  std::vector<std::string_view> door_;
  std::vector<std::string_view> written_;
  std::string name_;
  Status status_;
};

}  // namespace varnex

#endif  // VARNEX_DROPFILES_DOOR_FILE_READER_H_
