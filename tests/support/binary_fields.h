// Tables for the tests of the binary drop files: bytes at literal offsets
// written from a format's description, whole files built from them, and
// one field checked per row for callers built field by field.
#ifndef VARNEX_TESTS_SUPPORT_BINARY_FIELDS_H_
#define VARNEX_TESTS_SUPPORT_BINARY_FIELDS_H_

#include <gtest/gtest.h>

#include <string>

#include "support/caller_fixture.h"

namespace varnex::testing {

// Bytes at an offset of a file.
struct FieldBytes {
  std::size_t offset;
  std::string bytes;
};

inline std::string le16(unsigned value) {
  return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}
inline std::string le32(unsigned long value) {
  return le16(static_cast<unsigned>(value & 0xFFFF)) +
         le16(static_cast<unsigned>(value >> 16));
}

// A file of `size` zero bytes with `fields` written over it.
template <std::size_t N>
std::string image_of(std::size_t size, const FieldBytes (&fields)[N]) {
  std::string image(size, '\0');
  for (const FieldBytes& field : fields) {
    image.replace(field.offset, field.bytes.size(), field.bytes);
  }
  return image;
}

// Compares two files byte by byte, naming the offset of each difference.
inline void expect_same_bytes(const std::string& file,
                              const std::string& expected) {
  ASSERT_EQ(file.size(), expected.size());
  for (std::size_t i = 0; i < file.size(); ++i) {
    EXPECT_EQ(file[i], expected[i]) << "offset " << i;
  }
}

// One row: how the small caller is changed, and the bytes at an offset.
struct FieldCase {
  const char* what;
  void (*arrange)(CallerSetup& setup);
  std::size_t offset;
  std::string bytes;
};

// Checks every row against `file_of` (a binary drop file's writer), which
// must write `size` bytes.
template <std::size_t N, typename Writer>
void check_fields(const FieldCase (&cases)[N], Writer file_of,
                  std::size_t size) {
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + ", offset " + std::to_string(c.offset));
    CallerSetup setup = CallerSetup::small();
    c.arrange(setup);
    const std::string file = file_of(caller_of(setup));
    ASSERT_EQ(file.size(), size);
    EXPECT_EQ(file.substr(c.offset, c.bytes.size()), c.bytes);
  }
}

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_BINARY_FIELDS_H_
