// Windows side of the console: the process's console screen, coloured with
// console text attributes, which are the attribute bytes of a colour text
// screen. Each write puts back the attribute the screen had when it was
// opened, so text that later reaches it through standard output or standard
// error carries no colour of ours.
#include "platform/console.h"

#include "platform/win32/windows_api.h"
#include "platform/win32/write_all.h"

namespace varnex {
namespace {

class Win32Console : public Console {
 public:
  // `screen` may be INVALID_HANDLE_VALUE: then nothing is shown.
  Win32Console(HANDLE screen, WORD restore)
      : screen_(screen), restore_(restore) {}
  ~Win32Console() override {
    if (screen_ != INVALID_HANDLE_VALUE) CloseHandle(screen_);
  }
  Win32Console(const Win32Console&) = delete;
  Win32Console& operator=(const Win32Console&) = delete;

  void set_attribute(std::uint8_t attribute) override {
    attribute_ = attribute;
  }

  void write(std::string_view text) override {
    if (screen_ == INVALID_HANDLE_VALUE) return;
    SetConsoleTextAttribute(screen_, attribute_);
    // A console that went away shows nothing.
    write_all_to_console(screen_, text.data(), text.size());
    SetConsoleTextAttribute(screen_, restore_);
  }

 private:
  HANDLE screen_;
  WORD restore_;
  WORD attribute_ = 7;
};

}  // namespace

std::unique_ptr<Console> open_host_console() {
  // "CONOUT$" is the console's screen even when standard output is
  // redirected. A process without a console, or one whose screen cannot
  // say its attribute, shows no banner.
  HANDLE screen =
      CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_WRITE,
                  nullptr, OPEN_EXISTING, 0, nullptr);
  CONSOLE_SCREEN_BUFFER_INFO info = {};
  if (screen != INVALID_HANDLE_VALUE &&
      !GetConsoleScreenBufferInfo(screen, &info)) {
    CloseHandle(screen);
    screen = INVALID_HANDLE_VALUE;
  }
  return std::make_unique<Win32Console>(screen, info.wAttributes);
}

}  // namespace varnex
