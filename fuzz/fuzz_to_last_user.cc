// Exit-information bytes, last-user bytes, DOOR.SYS and CHAIN.TXT (any
// lengths) -> a whole -o run in memory that reads all three drop files.
// A run that fails says one of the program's messages and leaves the
// last-user file untouched: an exit-information record shorter than 1493
// bytes, a last-user file shorter than 240 or longer than 65,536 bytes, and
// a door file cut short or holding no number where one is read, are all
// refused. A run that completes gives the file back with every byte outside
// the fields a door may change as it was, bytes past the record included;
// a Maximus 3 record has three such fields more (files uploaded and
// downloaded, the real level).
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
  FUZZ_CHECK(h.files.files.size() == 5);  // no temporary file left
  if (exit_info.first.size() < varnex::exit_info::kSize ||
      last_user.first.size() < lu::kSize || last_user.first.size() > 65536) {
    FUZZ_CHECK(status == 1);
  }
  if (status != 0) {
    FUZZ_CHECK(status == 1);
    varnex::fuzzing::check_program_message(h.err.text());
    FUZZ_CHECK(h.files.files == before);
    return 0;
  }
  FUZZ_CHECK(h.err.text().empty());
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
