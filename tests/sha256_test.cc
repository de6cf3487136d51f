// SHA-256 against the example messages of FIPS 180-4 and the lengths where
// the padding takes a second block.
#include "base/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "base/byte_image.h"

namespace varnex {
namespace {

std::string hex(const Sha256Digest& digest) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text.push_back(kDigits[byte >> 4]);
    text.push_back(kDigits[byte & 0x0F]);
  }
  return text;
}

TEST(Sha256, DigestsOfKnownMessages) {
  static const struct {
    const char* why;
    std::string message;
    const char* digest;
  } cases[] = {
      {"empty", "",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"one block", "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // 56 bytes: the length no longer fits the block, a second one follows.
      {"two blocks", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"a million a's", std::string(1000000, 'a'),
       "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.why);
    EXPECT_EQ(hex(sha256(bytes_of(c.message))), c.digest);
  }
}

}  // namespace
}  // namespace varnex
