#include "maximus/prm_config.h"

#include <gtest/gtest.h>

#include "sample_system.h"
#include "steps/load.h"
#include "support/memory_file_system.h"

namespace varnex {
namespace {

using testing::Bytes;
using testing::MemoryFileSystem;

void put16(Bytes& bytes, std::size_t offset, std::uint16_t value) {
  bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

PrmFields sample_fields() {
  PrmFields fields;
  fields.system_path = "C:\\MAX";
  fields.sysop_name = "Erik Sandberg";
  fields.system_name = "The Lighthouse";
  fields.port = 1;
  return fields;
}

Status load(const Bytes& bytes, PrmConfig* config) {
  MemoryFileSystem files;
  files.files["MAX.PRM"] = bytes;
  return load_config(files, "MAX.PRM", config);
}

TEST(LoadPrm, ReadsTheFourValues) {
  PrmConfig config;
  ASSERT_TRUE(load(make_prm_image(sample_fields()), &config).ok());
  EXPECT_EQ(prm_system_path(config), "C:\\MAX");
  EXPECT_EQ(prm_sysop_name(config), "Erik Sandberg");
  EXPECT_EQ(prm_system_name(config), "The Lighthouse");
  EXPECT_EQ(config.port, 1);
}

TEST(LoadPrm, StringAreaAnywhereUpToOffset65535EvenOdd) {
  for (const int at : {793, 794, 1001, 8191, 65475}) {
    SCOPED_TRACE(at);
    PrmFields fields = sample_fields();
    fields.string_area_at = static_cast<std::uint16_t>(at);
    fields.port = -2;
    PrmConfig config;
    ASSERT_TRUE(load(make_prm_image(fields), &config).ok());
    EXPECT_EQ(prm_system_path(config), "C:\\MAX");
    EXPECT_EQ(prm_system_name(config), "The Lighthouse");
    EXPECT_EQ(config.port, -2);
  }
}

TEST(LoadPrm, Maximus3HeadWithItsStringAreaAt829) {
  // Maximus 3 compiles a longer head, 829 bytes, with the same fields at the
  // same offsets, and puts the string area right after it.
  const PrmFields fields = sample_maximus3_prm_fields("/srv/max");
  const Bytes image = make_prm_image(fields);
  ASSERT_EQ(get_u16le(image, prm::kStringAreaAt), 829);
  PrmConfig config;
  ASSERT_TRUE(load(image, &config).ok());
  EXPECT_EQ(prm_system_path(config), "/srv/max");
  EXPECT_EQ(prm_sysop_name(config), "Erik Johan Sandberg");
  EXPECT_EQ(prm_system_name(config), "The Lighthouse BBS");
  EXPECT_EQ(config.port, 1);
}

TEST(LoadPrm, MissingFileCannotBeOpened) {
  MemoryFileSystem files;
  PrmConfig config;
  const Status status = load_config(files, "C:\\MAX\\MAX.PRM", &config);
  EXPECT_EQ(status.failure, Failure::kConfigNotOpened);
  EXPECT_EQ(status.path, "C:\\MAX\\MAX.PRM");
}

TEST(LoadPrm, EveryTruncationIsRefusedCleanly) {
  const Bytes whole = make_prm_image(sample_fields());
  // The string area starts at 793 with the sysop name; the system path is
  // the last text. Any cut before the system path's first byte leaves an
  // offset past the bytes read.
  const std::size_t path_at = 793 + sample_fields().sysop_name.size() + 1 +
                              sample_fields().system_name.size() + 1;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    SCOPED_TRACE(length);
    PrmConfig config;
    const Status status =
        load(Bytes(whole.begin(), whole.begin() + static_cast<long>(length)),
             &config);
    if (length <= path_at) {
      EXPECT_EQ(status.failure, Failure::kConfigNotValid);
    } else {
      // The path without its zero ends at the end of the bytes read.
      ASSERT_TRUE(status.ok());
      EXPECT_EQ(prm_system_path(config),
                std::string("C:\\MAX").substr(0, length - path_at));
    }
  }
}

TEST(LoadPrm, MalformedFilesAreNotValid) {
  const Bytes good = make_prm_image(sample_fields());
  static const struct {
    const char* what;
    std::size_t field;
    std::uint16_t value;
  } cases[] = {
      // A string area past the end of the file reads nothing.
      {"string area past the end", prm::kStringAreaAt, 60000},
      {"string area at the end", prm::kStringAreaAt,
       static_cast<std::uint16_t>(good.size())},
      {"sysop name past the bytes read", prm::kSysopNameAt, 500},
      {"system name past the bytes read", prm::kSystemNameAt, 41},
      {"system path past the buffer", prm::kSystemPathAt, 4096},
      {"system path far out", prm::kSystemPathAt, 65535},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = good;
    put16(bytes, c.field, c.value);
    PrmConfig config;
    const Status status = load(bytes, &config);
    EXPECT_EQ(status.failure, Failure::kConfigNotValid);
    EXPECT_EQ(status.path, "MAX.PRM");
  }
}

TEST(LoadPrm, TextWithoutZeroEndsAtTheLastByteRead) {
  // A string area of more than 4096 bytes with no zero in its first 4096:
  // the text is the whole buffer.
  Bytes bytes(prm::kHeaderSize + 5000, 'x');
  std::fill_n(bytes.begin(), prm::kHeaderSize, 0);
  put16(bytes, prm::kStringAreaAt, prm::kHeaderSize);
  PrmConfig config;
  ASSERT_TRUE(load(bytes, &config).ok());
  EXPECT_EQ(prm_system_path(config), std::string(4096, 'x'));
  put16(bytes, prm::kSystemPathAt, 4095);
  ASSERT_TRUE(load(bytes, &config).ok());
  EXPECT_EQ(prm_system_path(config), "x");
}

}  // namespace
}  // namespace varnex
