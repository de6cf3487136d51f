// Little-endian field access on fixed-size byte images.
//
// The record files are little-endian on every host, so integers are read
// and written byte by byte with shifts; nothing is ever cast over the bytes.
// Every helper takes an offset that the caller names as a constant of its
// record layout; the images are std::array, so sizes are known at compile
// time and bytes nobody names pass through untouched.
#ifndef VARNEX_BYTE_IMAGE_H_
#define VARNEX_BYTE_IMAGE_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnex {

template <std::size_t N>
using ByteImage = std::array<std::uint8_t, N>;

template <std::size_t N>
std::uint8_t get_u8(const ByteImage<N>& image, std::size_t offset) {
  return image[offset];
}

template <std::size_t N>
void put_u8(ByteImage<N>& image, std::size_t offset, std::uint8_t value) {
  image[offset] = value;
}

template <std::size_t N>
std::uint16_t get_u16le(const ByteImage<N>& image, std::size_t offset) {
  return static_cast<std::uint16_t>(image[offset] | (image[offset + 1] << 8));
}

template <std::size_t N>
void put_u16le(ByteImage<N>& image, std::size_t offset, std::uint16_t value) {
  image[offset] = static_cast<std::uint8_t>(value & 0xFF);
  image[offset + 1] = static_cast<std::uint8_t>(value >> 8);
}

template <std::size_t N>
std::int16_t get_s16le(const ByteImage<N>& image, std::size_t offset) {
  return static_cast<std::int16_t>(get_u16le(image, offset));
}

template <std::size_t N>
void put_s16le(ByteImage<N>& image, std::size_t offset, std::int16_t value) {
  put_u16le(image, offset, static_cast<std::uint16_t>(value));
}

template <std::size_t N>
std::uint32_t get_u32le(const ByteImage<N>& image, std::size_t offset) {
  return static_cast<std::uint32_t>(image[offset]) |
         (static_cast<std::uint32_t>(image[offset + 1]) << 8) |
         (static_cast<std::uint32_t>(image[offset + 2]) << 16) |
         (static_cast<std::uint32_t>(image[offset + 3]) << 24);
}

template <std::size_t N>
void put_u32le(ByteImage<N>& image, std::size_t offset, std::uint32_t value) {
  for (std::size_t i = 0; i < 4; ++i) {
    image[offset + i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
  }
}

template <std::size_t N>
std::int32_t get_s32le(const ByteImage<N>& image, std::size_t offset) {
  return static_cast<std::int32_t>(get_u32le(image, offset));
}

template <std::size_t N>
void put_s32le(ByteImage<N>& image, std::size_t offset, std::int32_t value) {
  put_u32le(image, offset, static_cast<std::uint32_t>(value));
}

// A zero-terminated text in a field of `width` bytes: the characters up to
// the first zero byte, or the whole field when it holds no zero.
template <std::size_t N>
std::string_view get_zstring(const ByteImage<N>& image, std::size_t offset,
                             std::size_t width) {
  const char* start = reinterpret_cast<const char*>(image.data() + offset);
  std::size_t length = 0;
  while (length < width && start[length] != '\0') ++length;
  return std::string_view(start, length);
}

// A counted string: one length byte, then up to `max_chars` characters.
// The setter cuts the text to `max_chars` and zeroes the unused characters,
// so a record never holds stale bytes behind a shorter text.
template <std::size_t N>
void put_counted(ByteImage<N>& image, std::size_t offset, std::size_t max_chars,
                 std::string_view text) {
  const std::size_t length = std::min(text.size(), max_chars);
  image[offset] = static_cast<std::uint8_t>(length);
  std::fill_n(image.begin() + static_cast<std::ptrdiff_t>(offset + 1),
              max_chars, std::uint8_t{0});
  std::copy_n(text.begin(), length,
              image.begin() + static_cast<std::ptrdiff_t>(offset + 1));
}

// The characters a counted string's length byte announces, never more than
// the field holds: a length byte written by another program may be larger.
template <std::size_t N>
std::string_view get_counted(const ByteImage<N>& image, std::size_t offset,
                             std::size_t max_chars) {
  const std::size_t length = std::min<std::size_t>(image[offset], max_chars);
  return std::string_view(
      reinterpret_cast<const char*>(image.data() + offset + 1), length);
}

}  // namespace varnex

#endif  // VARNEX_BYTE_IMAGE_H_
