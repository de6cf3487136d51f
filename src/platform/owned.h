// An owning wrapper for a host's descriptor or handle: move-only, and closed
// by its destructor, so that every early return of a function closes what
// it opened without a line for it.
//
// `Traits` gives the value type, the value that holds nothing (kNone) and
// close(value). A close on this path cannot report its failure; a file
// whose close matters (one that was written) is closed with release() and
// the host's own call, and the failure handled there.
#ifndef VARNEX_PLATFORM_OWNED_H_
#define VARNEX_PLATFORM_OWNED_H_

#include <utility>

namespace varnex {

template <typename Traits>
class Owned {
 public:
  using Value = typename Traits::Value;

  Owned() = default;
  explicit Owned(Value value) : value_(value) {}
  ~Owned() { reset(); }
  Owned(Owned&& other) noexcept : value_(other.release()) {}
  Owned& operator=(Owned&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Owned(const Owned&) = delete;
  Owned& operator=(const Owned&) = delete;

  Value get() const { return value_; }
  bool valid() const { return value_ != Traits::kNone; }
  // Gives the value up, unclosed.
  Value release() { return std::exchange(value_, Traits::kNone); }
  // Closes what is held, then holds `value`.
  void reset(Value value = Traits::kNone) {
    if (valid()) Traits::close(value_);
    value_ = value;
  }

 private:
  Value value_ = Traits::kNone;
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_OWNED_H_
