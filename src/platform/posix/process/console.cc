// POSIX side of the console: the controlling terminal, coloured with ANSI
// escapes. Each write restores the terminal's own colours at its end, so
// text that later reaches the terminal through standard output or standard
// error carries no colour of ours.
#include "platform/console.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "platform/posix/calls/write_all.h"

namespace varnex {
namespace {

// The terminal is opened when the first text is shown: a quiet run, or
// one whose banner is not drawn, never looks for it.
class TerminalConsole : public Console {
 public:
  ~TerminalConsole() override {
    if (fd_ >= 0) ::close(fd_);
  }

  void set_attribute(std::uint8_t attribute) override {
    attribute_ = attribute;
  }

  void write(std::string_view text) override {
    // A run in the background of a terminal set to stop writers that are
    // not in its foreground (stty tostop) would be stopped here.
    if (!opened_) {
      // Without a controlling terminal the open fails and nothing is shown.
      fd_ = ::open("/dev/tty", O_WRONLY | O_NOCTTY | O_CLOEXEC);
      opened_ = true;
    }
    if (fd_ < 0 || ::tcgetpgrp(fd_) != ::getpgrp()) return;
    std::string shown(ansi_colour(attribute_));
    shown.append(text);
    shown.append("\x1b[0m");
    // A console that went away shows nothing.
    write_all(fd_, shown.data(), shown.size());
  }

 private:
  int fd_ = -1;
  bool opened_ = false;
  std::uint8_t attribute_ = 7;
};

}  // namespace

std::unique_ptr<Console> open_host_console() {
  return std::make_unique<TerminalConsole>();
}

}  // namespace varnex
