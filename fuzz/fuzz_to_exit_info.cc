// Last-user bytes (any length) and MAX.PRM bytes -> a whole -i run in
// memory. A completed run wrote a 1493-byte EXITINFO.BBS whose texts fit
// their fields with length bytes that match them, a DORINFO1.DEF of
// exactly thirteen CR LF lines and its session file; a failed run said one
// of the program's messages and wrote neither drop file.
#include <string_view>

#include "dropfiles/exit_info.h"
#include "fuzz_support.h"
#include "support/run_harness.h"

namespace {

namespace ei = varnex::exit_info;
using varnex::fuzzing::check_program_message;
using varnex::fuzzing::is_thirteen_dos_lines;

// A counted text: its length within the field, characters after the length
// all zero, and no zero byte among the characters (they came from a
// zero-terminated text).
void check_counted(const std::vector<std::uint8_t>& record, std::size_t at,
                   std::size_t max_chars) {
  const std::size_t length = record[at];
  FUZZ_CHECK(length <= max_chars);
  for (std::size_t i = 0; i < max_chars; ++i) {
    const std::uint8_t c = record[at + 1 + i];
    FUZZ_CHECK(i < length ? c != 0 : c == 0);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const auto parts = varnex::fuzzing::split_input(data, size);
  varnex::testing::RunHarness h;
  h.files.files["LASTUSER.BBS"] = parts.first;
  h.files.files["MAX.PRM"] = parts.rest;
  const int status = h.run({"-i"});
  const auto& files = h.files.files;
  FUZZ_CHECK(h.files.open_handles() == 0);
  if (status != 0) {
    FUZZ_CHECK(status == 1 || status == 255);
    check_program_message(h.err.text());
    FUZZ_CHECK(files.count("DORINFO1.DEF") == 0);
    // Only a system path naming some other directory leaves no record.
    return 0;
  }
  FUZZ_CHECK(h.err.text().empty());
  const auto& record = files.at("EXITINFO.BBS");
  FUZZ_CHECK(record.size() == ei::kSize);
  check_counted(record, ei::kUserNameAt, ei::kUserNameMaxChars);
  check_counted(record, ei::kLocationAt, ei::kLocationMaxChars);
  check_counted(record, ei::kPasswordAt, ei::kPasswordMaxChars);
  check_counted(record, ei::kAliasAt, ei::kAliasMaxChars);
  FUZZ_CHECK(record[ei::kLastCallTimeAt] == 5);
  FUZZ_CHECK(record[ei::kLastCallDateAt] == 8);
  FUZZ_CHECK(record[ei::kDoorKitFieldAt] == 0 &&
             record[ei::kDoorKitFieldAt + 1] == 0);
  FUZZ_CHECK(is_thirteen_dos_lines(files.at("DORINFO1.DEF")));
  // The record, MAX.PRM, the two drop files and the session file: no
  // temporary file left.
  FUZZ_CHECK(files.size() == 5 && files.count("VARNEX.SES") == 1);
  return 0;
}
