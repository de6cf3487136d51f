// The text drop files: lines that end in carriage return and line feed,
// numbers in decimal with no padding.
#ifndef VARNEX_DROPFILES_TEXT_LINES_H_
#define VARNEX_DROPFILES_TEXT_LINES_H_

#include <charconv>
#include <concepts>
#include <string>
#include <string_view>

namespace varnex {

class TextLines {
 public:
  TextLines() { text_.reserve(512); }

  // One line of `parts`, each a text or a whole number.
  template <typename... Parts>
  void add_joined(const Parts&... parts) {
    (append(parts), ...);
    text_.append("\r\n");
  }
  template <typename Part>
  void add(const Part& part) {
    add_joined(part);
  }

  std::string take() { return std::move(text_); }

 private:
  void append(std::string_view part) { text_.append(part); }
  void append(const char* part) { text_.append(part); }
  void append(const std::string& part) { text_.append(part); }
  template <std::integral Number>
  void append(Number number) {
    char digits[24];
    text_.append(digits, std::to_chars(digits, digits + sizeof digits,
                                       number).ptr);
  }

  std::string text_;
};

}  // namespace varnex

#endif  // VARNEX_DROPFILES_TEXT_LINES_H_
