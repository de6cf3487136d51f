// Windows side of the console: the process's console screen, coloured with
// console text attributes, which are the attribute bytes of a colour text
// screen. Each write puts back the attribute the screen had when it was
// opened, so text that later reaches it through standard output or standard
// error carries no colour of ours.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>

#include "platform/console.h"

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
    const char* data = text.data();
    std::size_t size = text.size();
    while (size > 0) {
      const DWORD chunk =
          static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 16));
      DWORD put = 0;
      if (!WriteConsoleA(screen_, data, chunk, &put, nullptr) || put == 0) {
        break;  // a console that went away shows nothing
      }
      data += put;
      size -= put;
    }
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
