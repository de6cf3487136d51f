// Shared by the fuzz targets: checks that stop the fuzzer with a report,
// and the program's own error messages.
#ifndef VARNEX_FUZZ_FUZZ_SUPPORT_H_
#define VARNEX_FUZZ_FUZZ_SUPPORT_H_

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace varnex::fuzzing {

// Stops the fuzzer with a message: a property did not hold.
#define FUZZ_CHECK(condition)                                          \
  do {                                                                 \
    if (!(condition)) {                                                \
      std::fprintf(stderr, "property failed at %s:%d: %s\n", __FILE__, \
                   __LINE__, #condition);                              \
      std::abort();                                                    \
    }                                                                  \
  } while (0)

// Cuts fuzz input into parts: a 16-bit little-endian length, then that many
// bytes (fewer when the input ends), then the rest.
struct SplitInput {
  std::vector<std::uint8_t> first;
  std::vector<std::uint8_t> rest;
};
SplitInput split_input(const std::uint8_t* data, std::size_t size);

// Whether `err` is one of the program's messages (with any path and any
// name), or several of them one after another: -o tells of each door file
// it leaves out and each drop file it cannot remove.
bool is_program_message(std::string_view err);

// Stops the fuzzer, showing `err`, unless it is one of the program's
// messages.
void check_program_message(const std::string& err);

// Whether `text` is thirteen lines, each ending in CR LF, with no other CR
// or LF in it.
bool is_thirteen_dos_lines(const std::vector<std::uint8_t>& text);

}  // namespace varnex::fuzzing

#endif  // VARNEX_FUZZ_FUZZ_SUPPORT_H_
