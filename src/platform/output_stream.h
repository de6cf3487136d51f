// Where the run's text goes: standard output, standard error, or a test's
// buffer. A run never writes to a process stream directly.
#ifndef VARNEX_PLATFORM_OUTPUT_STREAM_H_
#define VARNEX_PLATFORM_OUTPUT_STREAM_H_

#include <string_view>

namespace varnex {

// Who shows a stream's bytes 0x80-0xFF, and how.
enum class StreamReader {
  // Whatever the locale says: a terminal, a pager, a log read later (POSIX).
  kByLocale,
  // Something that shows bytes as they are, of no known character set (a
  // redirected Windows stream): bytes 0x80-0x9F may be controls to it.
  kBytes,
  // A console that is handed UTF-8 and shows every character (the Windows
  // console).
  kUnicodeConsole,
};

class OutputStream {
 public:
  virtual ~OutputStream() = default;
  // Writes all of `text`, unchanged: no line-end translation.
  virtual void write(std::string_view text) = 0;
  virtual StreamReader reader() const { return StreamReader::kByLocale; }
};

// A stream on an open file descriptor of the host (1 or 2). On Windows,
// when it is the console, it takes UTF-8 and shows its characters.
class DescriptorStream : public OutputStream {
 public:
  explicit DescriptorStream(int descriptor) : descriptor_(descriptor) {}
  void write(std::string_view text) override;
  StreamReader reader() const override;

 private:
  int descriptor_;
};

}  // namespace varnex

#endif  // VARNEX_PLATFORM_OUTPUT_STREAM_H_
