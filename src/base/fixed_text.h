// A text of at most N characters held in place: the record's short fields
// (names, phones, the password) and the dates and times of the drop files.
// Making, copying or dropping one touches no heap, and it reads as a
// std::string_view wherever one is taken.
#ifndef VARNEX_BASE_FIXED_TEXT_H_
#define VARNEX_BASE_FIXED_TEXT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace varnex {

template <std::size_t N>
class FixedText {
  static_assert(N <= 255, "the length is kept in one byte");

 public:
  static constexpr std::size_t kCapacity = N;

  constexpr FixedText() = default;
  // `text` cut to N characters. Every field is given a capacity that holds
  // the widest text its source can have, so nothing is cut in a run.
  // Implicit, as a string's: a field takes a text by assignment.
  constexpr FixedText(std::string_view text) {
    size_ = static_cast<std::uint8_t>(text.size() < N ? text.size() : N);
    std::char_traits<char>::copy(chars_.data(), text.data(), size_);
  }

  constexpr std::string_view view() const { return {chars_.data(), size_}; }
  // Implicit: a fixed text goes wherever a string view does.
  constexpr operator std::string_view() const { return view(); }

  constexpr const char* data() const { return chars_.data(); }
  constexpr std::size_t size() const { return size_; }
  constexpr bool empty() const { return size_ == 0; }
  constexpr const char* begin() const { return chars_.data(); }
  constexpr const char* end() const { return chars_.data() + size_; }

  // For a writer that fills the characters in one pass: room for N, then
  // the length used.
  constexpr char* room() { return chars_.data(); }
  constexpr void set_size(std::size_t size) {
    size_ = static_cast<std::uint8_t>(size < N ? size : N);
  }

  friend constexpr bool operator==(const FixedText& a, std::string_view b) {
    return a.view() == b;
  }

 private:
  std::array<char, N> chars_{};
  std::uint8_t size_ = 0;
};

// "AB:CD", "AB/CD/EF": each field as its last two digits (a year 2000 is
// "00"), `separator` between them, written straight into the text.
template <std::size_t Count>
constexpr FixedText<3 * Count - 1> two_digit_fields(const int (&fields)[Count],
                                                    char separator) {
  FixedText<3 * Count - 1> text;
  char* out = text.room();
  for (std::size_t i = 0; i < Count; ++i) {
    if (i != 0) *out++ = separator;
    int kept = fields[i] % 100;
    if (kept < 0) kept += 100;
    *out++ = static_cast<char>('0' + kept / 10);
    *out++ = static_cast<char>('0' + kept % 10);
  }
  text.set_size(3 * Count - 1);
  return text;
}

// "HH:MM" and "MM/DD/YY".
using TimeText = FixedText<5>;
using DateText = FixedText<8>;

}  // namespace varnex

#endif  // VARNEX_BASE_FIXED_TEXT_H_
