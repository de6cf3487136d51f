// Exit-information bytes and last-user bytes (any lengths) -> a whole -o
// run in memory. An exit-information record shorter than 1493 bytes, or a
// last-user file shorter than 240 or longer than 65,536 bytes, is refused
// with the last-user file untouched; otherwise the file comes back with
// every byte outside the four written fields as it was, bytes past 240
// included.
#include "dropfiles/exit_info.h"
#include "fuzz_support.h"
#include "maximus/last_user_record.h"
#include "sample_system.h"
#include "support/run_harness.h"

namespace {

namespace lu = varnex::last_user;

bool in_written_field(std::size_t i) {
  return (i >= lu::kPrivilegeAt && i < lu::kPrivilegeAt + 2) ||
         (i >= lu::kMinutesOnLineAt && i < lu::kMinutesOnLineAt + 2) ||
         (i >= lu::kKilobytesUploadedAt && i < lu::kKilobytesUploadedAt + 4) ||
         (i >= lu::kKilobytesTodayAt && i < lu::kKilobytesTodayAt + 4);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto parts = varnex::fuzzing::split_input(data, size);
  varnex::testing::RunHarness h;
  h.files.files["MAX.PRM"] =
      varnex::make_prm_image(varnex::sample_prm_fields(""));
  h.files.files["EXITINFO.BBS"] = parts.first;
  h.files.files["LASTUSER.BBS"] = parts.rest;
  const auto before = h.files.files;
  const int status = h.run({"-o"});
  FUZZ_CHECK(h.files.open_handles() == 0);
  FUZZ_CHECK(h.files.files.size() == 3);  // no temporary file left
  FUZZ_CHECK(h.files.files.at("EXITINFO.BBS") == parts.first);
  if (parts.first.size() < varnex::exit_info::kSize) {
    FUZZ_CHECK(status == 1);
    FUZZ_CHECK(h.err.text() ==
               "Error: EXITINFO.BBS is not a complete exit-information "
               "record\n");
    FUZZ_CHECK(h.files.files == before);
    return 0;
  }
  if (parts.rest.size() < lu::kSize || parts.rest.size() > 65536) {
    FUZZ_CHECK(status == 1);
    FUZZ_CHECK(h.err.text() ==
               (parts.rest.size() < lu::kSize
                    ? "Error: LASTUSER.BBS is not a complete last-user record\n"
                    : "Error opening LASTUSER.BBS\n  larger than 65536 bytes\n"));
    FUZZ_CHECK(h.files.files == before);
    return 0;
  }
  FUZZ_CHECK(status == 0);
  FUZZ_CHECK(h.err.text().empty());
  const auto& after = h.files.files.at("LASTUSER.BBS");
  const auto& was = parts.rest;
  FUZZ_CHECK(after.size() == was.size());
  for (std::size_t i = 0; i < after.size(); ++i) {
    if (in_written_field(i)) continue;
    FUZZ_CHECK(after[i] == was[i]);
  }
  return 0;
}
