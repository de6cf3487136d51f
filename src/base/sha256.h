// SHA-256, as FIPS 180-4 defines it: what names a file's bytes without
// holding them. The door session keeps the last-user record's digest, not
// its bytes, which hold the caller's password.
#ifndef VARNEX_BASE_SHA256_H_
#define VARNEX_BASE_SHA256_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace varnex {

inline constexpr std::size_t kSha256Size = 32;

using Sha256Digest = std::array<std::uint8_t, kSha256Size>;

Sha256Digest sha256(std::span<const std::uint8_t> bytes);

}  // namespace varnex

#endif  // VARNEX_BASE_SHA256_H_
