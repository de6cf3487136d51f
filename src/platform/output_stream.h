// Where the run's text goes: standard output, standard error, or a test's
// buffer. A run never writes to a process stream directly.
#ifndef VARNEX_PLATFORM_OUTPUT_STREAM_H_
#define VARNEX_PLATFORM_OUTPUT_STREAM_H_

#include <string_view>

namespace varnex {

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Writes all of `text`, unchanged: no line-end translation.
  virtual void write(std::string_view text) = 0;
};

// A stream on an open file descriptor of the host (1 or 2).
class DescriptorStream : public OutputStream {
 public:
  explicit DescriptorStream(int descriptor) : descriptor_(descriptor) {}
  void write(std::string_view text) override;

 private:
  int descriptor_;
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_OUTPUT_STREAM_H_
