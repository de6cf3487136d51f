// Exit-information bytes, last-user bytes, DOOR.SYS, CHAIN.TXT,
// SFDOORS.DAT and USERS.SYS (any lengths) -> a whole -o run in memory that
// reads every drop file -o reads back.
// A run that fails says the program's messages and, unless all it says is
// that door files were left out, leaves every file untouched: an
// exit-information record shorter than 1493 bytes or naming another
// caller, and a last-user file shorter than 240 or longer than 65,536
// bytes, are all refused. A run that writes the record gives it back with
// every byte outside the fields a door may change as it was, bytes past
// the record included (a Maximus 3 record has three such fields more:
// files uploaded and downloaded, the real level), and removes the drop
// files it read back. A text file it read back keeps, line by line, the
// form of the file -i writes for the record (tests/support/
// door_file_forms.h), as it stands or with a door kit's known move of its
// lines taken back, and holds at least the lines a file may end after; a
// USERS.SYS read back holds a whole record with its version and record
// size in place.
#include "dropfiles/drop_file_formats.h"
#include "dropfiles/exit_info.h"
#include "dropfiles/text_lines.h"
#include "fuzz_support.h"
#include "maximus/last_user_record.h"
#include "sample_system.h"
#include "support/door_file_forms.h"
#include "support/run_harness.h"

namespace {

namespace lu = varnex::last_user;
namespace m3 = varnex::maximus3;

// The door files the input holds after the two records, in the order -o
// reads them back; the last takes the rest of the input.
constexpr const char* kReadBack[] = {"DOOR.SYS", "CHAIN.TXT", "SFDOORS.DAT",
                                     "USERS.SYS"};

// The -f option that names every drop file -o reads back, from the table
// of formats (a file written with another by that one's name: USERS.SYS
// by PCBOARD.SYS). The table's files read back must be kReadBack, so that
// a new one is not left out of the fuzzing unseen.
std::string read_back_option() {
  std::string option = "-f";
  std::size_t part = 0;
  const auto formats = varnex::drop_file_formats();
  for (std::size_t row = 0; row < formats.size(); ++row) {
    if (formats[row].read == nullptr) continue;
    FUZZ_CHECK(part < std::size(kReadBack) &&
               formats[row].name == kReadBack[part]);
    ++part;
    const bool with_another =
        formats[row].written == varnex::Written::kWithTheRowBefore;
    if (option.size() > 2) option += ",";
    option += formats[with_another ? row - 1 : row].name;
  }
  FUZZ_CHECK(part == std::size(kReadBack));
  return option;
}

bool in_written_field(std::size_t i, bool maximus3) {
  const auto in = [i](std::size_t at, std::size_t size) {
    return i >= at && i < at + size;
  };
  if (maximus3 && (in(m3::kFilesUploadedAt, 4) ||
                   in(m3::kFilesDownloadedAt, 4) || in(m3::kLevelAt, 2))) {
    return true;
  }
  return in(lu::kPrivilegeAt, 2) || in(lu::kMinutesOnLineAt, 2) ||
         in(lu::kMinutesLeftAt, 2) || in(lu::kKilobytesUploadedAt, 4) ||
         in(lu::kKilobytesDownloadedAt, 4) || in(lu::kKilobytesTodayAt, 4);
}

std::vector<std::string_view> lines_of(const std::vector<std::uint8_t>& bytes) {
  return varnex::split_lines(std::string_view(
      reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

// A text file -o read back, `door`, against the one -i writes for the same
// record, `written`.
void check_form(const varnex::testing::DoorFileForms& format,
                const std::vector<std::uint8_t>& door,
                const std::vector<std::uint8_t>& written) {
  const std::vector<std::string_view> written_lines = lines_of(written);
  FUZZ_CHECK(written_lines.size() == std::string_view(format.forms).size());
  FUZZ_CHECK(
      varnex::testing::fits_forms(format, lines_of(door), written_lines));
}

// USERS.SYS as -o may read it back: 258 bytes or more, version 1530 at 0,
// record size 218 at 6.
void check_users_sys(const std::vector<std::uint8_t>& users) {
  FUZZ_CHECK(users.size() >= 258);
  FUZZ_CHECK((users[0] | (users[1] << 8)) == 1530);
  FUZZ_CHECK((users[6] | (users[7] << 8)) == 218);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using varnex::fuzzing::split_input;
  const auto exit_info = split_input(data, size);
  const auto last_user =
      split_input(exit_info.rest.data(), exit_info.rest.size());
  const auto door_sys =
      split_input(last_user.rest.data(), last_user.rest.size());
  const auto chain_txt =
      split_input(door_sys.rest.data(), door_sys.rest.size());
  const auto sfdoors_dat =
      split_input(chain_txt.rest.data(), chain_txt.rest.size());
  static const std::string kNamed = read_back_option();
  varnex::testing::RunHarness h;
  h.files.files["MAX.PRM"] =
      varnex::make_prm_image(varnex::sample_prm_fields(""));
  h.files.files["LASTUSER.BBS"] = last_user.first;
  // What -i writes for the record, for the forms of its text files.
  varnex::testing::RunHarness written;
  written.files = h.files;
  const bool was_written = written.run({"-q", "-i", kNamed}) == 0;
  h.files.files["EXITINFO.BBS"] = exit_info.first;
  h.files.files["DOOR.SYS"] = door_sys.first;
  h.files.files["CHAIN.TXT"] = chain_txt.first;
  h.files.files["SFDOORS.DAT"] = sfdoors_dat.first;
  h.files.files["USERS.SYS"] = sfdoors_dat.rest;
  h.files.files["PCBOARD.SYS"] = {};
  const auto before = h.files.files;
  const int status = h.run({"-o", kNamed});
  FUZZ_CHECK(h.files.open_handles() == 0);
  // No temporary file left: nothing but the files given, or fewer.
  for (const auto& [path, bytes] : h.files.files) {
    FUZZ_CHECK(before.count(path) == 1);
  }
  if (exit_info.first.size() < varnex::exit_info::kSize ||
      last_user.first.size() < lu::kSize || last_user.first.size() > 65536) {
    FUZZ_CHECK(status == 1);
  }
  FUZZ_CHECK(status == 0 || status == 1);
  if (status != 0) varnex::fuzzing::check_program_message(h.err.text());
  // A door file left out is told of, and the run goes on; anything else
  // stops it before a byte is written.
  const bool warned = h.err.text().starts_with("Warning: ");
  if (status != 0 && !warned) {
    FUZZ_CHECK(h.files.files == before);
    return 0;
  }
  if (status == 0) FUZZ_CHECK(h.err.text().empty());
  // The record is written, the drop files read back are gone.
  FUZZ_CHECK(h.files.files.count("EXITINFO.BBS") == 0);
  for (const char* door_file : kReadBack) {
    const bool left_out = h.err.text().find(std::string("Warning: ") +
                                            door_file) != std::string::npos;
    FUZZ_CHECK(h.files.files.count(door_file) == (left_out ? 1u : 0u));
    if (left_out) continue;
    const auto& door = before.at(door_file);
    if (door_file == std::string_view("USERS.SYS")) {
      check_users_sys(door);
      continue;
    }
    FUZZ_CHECK(was_written);
    for (const auto& format : varnex::testing::kDoorFileForms) {
      if (format.name == std::string_view(door_file)) {
        check_form(format, door, written.files.files.at(door_file));
      }
    }
  }
  const auto& after = h.files.files.at("LASTUSER.BBS");
  const auto& was = last_user.first;
  FUZZ_CHECK(after.size() == was.size());
  const bool maximus3 = varnex::holds_maximus3_record(was);
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (in_written_field(i, maximus3)) continue;
    FUZZ_CHECK(after[i] == was[i]);
  }
  return 0;
}
