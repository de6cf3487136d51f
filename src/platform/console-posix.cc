// POSIX side of the console: the controlling terminal, coloured with ANSI
// escapes. Each write restores the terminal's own colours at its end, so
// text that later reaches the terminal through standard output or standard
// error carries no colour of ours.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/console.h"
#include "platform/write_all-posix.h"

namespace varnex {
namespace {

class TerminalConsole : public Console {
 public:
  explicit TerminalConsole(int fd) : fd_(fd) {}
  ~TerminalConsole() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void set_attribute(std::uint8_t attribute) override {
    attribute_ = attribute;
  }

  void write(std::string_view text) override {
    // A run in the background of a terminal set to stop writers that are
    // not in its foreground (stty tostop) would be stopped here.
    if (fd_ < 0 || ::tcgetpgrp(fd_) != ::getpgrp()) return;
    std::string shown(ansi_colour(attribute_));
    shown.append(text);
    shown.append("\x1b[0m");
    // A console that went away shows nothing.
    write_all(fd_, shown.data(), shown.size());
  }

 private:
  int fd_;
  std::uint8_t attribute_ = 7;
};

}  // namespace

std::unique_ptr<Console> open_host_console() {
  // Without a controlling terminal the open fails and the banner is skipped.
  const int fd = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
  return std::make_unique<TerminalConsole>(fd);
}

}  // namespace varnex
