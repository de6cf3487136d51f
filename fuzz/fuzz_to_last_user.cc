// Exit-information bytes, last-user bytes, DOOR.SYS and CHAIN.TXT (any
// lengths) -> a whole -o run in memory that reads all three drop files.
// A run that fails says the program's messages and, unless all it says is
// that door files were left out, leaves every file untouched: an
// exit-information record shorter than 1493 bytes or naming another
// caller, and a last-user file shorter than 240 or longer than 65,536
// bytes, are all refused. A run that writes the record gives it back with
// every byte outside the fields a door may change as it was, bytes past
// the record included (a Maximus 3 record has three such fields more:
// files uploaded and downloaded, the real level), and removes the drop
// files it read back.
#include "dropfiles/exit_info.h"
#include "fuzz_support.h"
#include "maximus/last_user_record.h"
#include "sample_system.h"
#include "support/run_harness.h"

namespace {

namespace lu = varnex::last_user;
namespace m3 = varnex::maximus3;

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using varnex::fuzzing::split_input;
  const auto exit_info = split_input(data, size);
  const auto last_user =
      split_input(exit_info.rest.data(), exit_info.rest.size());
  const auto door_files =
      split_input(last_user.rest.data(), last_user.rest.size());
  varnex::testing::RunHarness h;
  h.files.files["MAX.PRM"] =
      varnex::make_prm_image(varnex::sample_prm_fields(""));
  h.files.files["EXITINFO.BBS"] = exit_info.first;
  h.files.files["LASTUSER.BBS"] = last_user.first;
  h.files.files["DOOR.SYS"] = door_files.first;
  h.files.files["CHAIN.TXT"] = door_files.rest;
  const auto before = h.files.files;
  const int status = h.run({"-o", "-fDOOR.SYS,CHAIN.TXT"});
  FUZZ_CHECK(h.files.open_handles() == 0);
  // No temporary file left: nothing but the five files, or fewer.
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
  for (const char* door_file : {"DOOR.SYS", "CHAIN.TXT"}) {
    const bool left_out = h.err.text().find(std::string("Warning: ") +
                                            door_file) != std::string::npos;
    FUZZ_CHECK(h.files.files.count(door_file) == (left_out ? 1u : 0u));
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
