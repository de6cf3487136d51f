// Streams, console and clock for whole runs in one process.
#ifndef VARNEX_TESTS_SUPPORT_FAKES_H_
#define VARNEX_TESTS_SUPPORT_FAKES_H_

#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/output_stream.h"

namespace varnex::testing {

class StringStream : public OutputStream {
 public:
  void write(std::string_view text) override { text_.append(text); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

// Records what the console was asked to show, with the attribute in force.
class RecordingConsole : public Console {
 public:
  struct Write {
    std::uint8_t attribute;
    std::string text;
  };
  void set_attribute(std::uint8_t attribute) override {
    attribute_ = attribute;
  }
  void write(std::string_view text) override {
    writes.push_back({attribute_, std::string(text)});
  }
  std::vector<Write> writes;

 private:
  std::uint8_t attribute_ = 7;
};

// A clock that stands still unless a test moves it.
class FixedClock : public Clock {
 public:
  explicit FixedClock(LocalTime time) : time_(time) {}
  LocalTime now() override { return time_; }

 private:
  LocalTime time_;
};

}  // namespace varnex::testing

#endif  // VARNEX_TESTS_SUPPORT_FAKES_H_
