// Little-endian field access on byte images.
//
// The record files are little-endian on every host, so integers are read
// and written byte by byte with shifts; nothing is ever cast over the bytes.
// Every helper takes an offset that the caller names as a constant of its
// record layout. The helpers take spans, so a fixed-size record image
// (std::array), a file read into a vector and a test's fixture share them;
// bytes nobody names pass through untouched.
#ifndef VARNEX_BASE_BYTE_IMAGE_H_
#define VARNEX_BASE_BYTE_IMAGE_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>

namespace varnex {

template <std::size_t N>
using ByteImage = std::array<std::uint8_t, N>;

using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;

// The bytes of a text, as files and records hold them.
inline ByteSpan bytes_of(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}
inline MutableByteSpan bytes_of(std::string& text) {
  return {reinterpret_cast<std::uint8_t*>(text.data()), text.size()};
}

inline std::uint8_t get_u8(ByteSpan image, std::size_t offset) {
  return image[offset];
}

inline void put_u8(MutableByteSpan image, std::size_t offset,
                   std::uint8_t value) {
  image[offset] = value;
}

inline std::uint16_t get_u16le(ByteSpan image, std::size_t offset) {
  return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

inline void put_u16le(MutableByteSpan image, std::size_t offset,
                      std::uint16_t value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

inline std::int16_t get_s16le(ByteSpan image, std::size_t offset) {
  return static_cast<std::int16_t>(get_u16le(image, offset));
}

inline void put_s16le(MutableByteSpan image, std::size_t offset,
                      std::int16_t value) {
  put_u16le(image, offset, static_cast<std::uint16_t>(value));
}

inline std::uint32_t get_u32le(ByteSpan image, std::size_t offset) {
  return static_cast<std::uint32_t>(image[offset]) |
         (static_cast<std::uint32_t>(image[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(image[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(image[offset + 3]) << 24);
}

inline void put_u32le(MutableByteSpan image, std::size_t offset,
                      std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    image[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
  }
}

inline std::int32_t get_s32le(ByteSpan image, std::size_t offset) {
  return static_cast<std::int32_t>(get_u32le(image, offset));
}

inline void put_s32le(MutableByteSpan image, std::size_t offset,
                      std::int32_t value) {
  put_u32le(image, offset, static_cast<std::uint32_t>(value));
}

// A zero-terminated text in a field of `width` bytes: the characters up to
// the first zero byte, or the whole field when it holds no zero.
inline std::string_view get_zstring(ByteSpan image, std::size_t offset,
                                    std::size_t width) {
  const char* start = reinterpret_cast<const char*>(image.data() + offset);
  const auto* zero = static_cast<const char*>(std::memchr(start, '\0', width));
  const std::size_t length =
      zero == nullptr ? width : static_cast<std::size_t>(zero - start);
  return std::string_view(start, length);
}

// The characters a counted string's length byte announces, never more than
// the field holds: a length byte written by another program may be larger.
inline std::string_view get_counted(ByteSpan image, std::size_t offset,
                                    std::size_t max_chars) {
  const std::size_t length = std::min<std::size_t>(image[offset], max_chars);
  return std::string_view(
      reinterpret_cast<const char*>(image.data() + offset + 1), length);
}

// Whether two texts are the same with the ASCII letters taken in either
// case, as DOS takes names and door kits rewrite them in capitals.
inline bool same_ignoring_case(std::string_view a, std::string_view b) {
  const auto upper = [](char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  };
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

// A text of a fixed `width`: cut at the width, the rest blanks, no zero
// (the PCBoard form). `fill` is the byte after the text.
inline void put_padded(MutableByteSpan image, std::size_t offset,
                       std::size_t width, std::string_view text,
                       std::uint8_t fill = ' ') {
  const std::size_t length = std::min(text.size(), width);
  std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(offset), width, fill);
  std::copy_n(text.begin(), length,
              image.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A counted string: one length byte, then up to `max_chars` characters.
// The setter cuts the text to `max_chars` and zeroes the unused characters,
// so a record never holds stale bytes behind a shorter text.
inline void put_counted(MutableByteSpan image, std::size_t offset,
                        std::size_t max_chars, std::string_view text) {
  image[offset] = static_cast<std::uint8_t>(std::min(text.size(), max_chars));
  put_padded(image, offset + 1, max_chars, text, 0);
}

// A zero-terminated text inside `width` bytes: at most width - 1
// characters, the rest zero bytes.
inline void put_zstring(MutableByteSpan image, std::size_t offset,
                        std::size_t width, std::string_view text) {
  put_padded(image, offset, width, text.substr(0, width - 1), 0);
}

}  // namespace varnex

#endif  // VARNEX_BASE_BYTE_IMAGE_H_
