// A path, or a part of one, copied with a zero byte after it for the host's
// calls: on the stack when it is short, as every path of a run is, so that
// looking a file up allocates nothing.
#ifndef VARNEX_PLATFORM_PATH_TEXT_H_
#define VARNEX_PLATFORM_PATH_TEXT_H_

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace varnex {

class PathText {
 public:
  // `text` as it is, or with every `from` made `to`.
  explicit PathText(std::string_view text, char from = 0, char to = 0) {
    char* copy = short_;
    if (text.size() >= sizeof short_) {
      long_.resize(text.size());
      copy = long_.data();
    }
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    copy[text.size()] = '\0';
    if (from != to) {
      char* const end = copy + text.size();
      for (char* at = copy;
           (at = static_cast<char*>(
                std::memchr(at, from, static_cast<std::size_t>(end - at))));) {
        *at++ = to;
      }
    }
    text_ = std::string_view(copy, text.size());
  }
  PathText(const PathText&) = delete;
  PathText& operator=(const PathText&) = delete;

  const char* c_str() const { return text_.data(); }
  std::string_view view() const { return text_; }

 private:
  char short_[512];
  std::string long_;
  std::string_view text_;
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_PATH_TEXT_H_
