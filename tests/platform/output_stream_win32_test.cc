// Standard output and standard error on Windows: each descriptor reaches its
// own std handle, with the bytes exactly as written.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/output_stream.h"
#include "platform/win32/write_all.h"

namespace varnex {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(DescriptorStream, WritesBytesUnchangedToItsStdHandle) {
  static const struct {
    int descriptor;
    DWORD std_handle;
  } cases[] = {
      {1, STD_OUTPUT_HANDLE},
      {2, STD_ERROR_HANDLE},
  };
  const std::string text("line\nCRLF\r\nnul\0end\x1a", 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "descriptor " << c.descriptor);
    const fs::path target =
        fs::temp_directory_path() /
        ("varnex-stream-" + std::to_string(c.descriptor) + ".out");
    const fs::path other = fs::temp_directory_path() / "varnex-stream-other";
    const HANDLE into =
        CreateFileA(target.string().c_str(), GENERIC_WRITE, 0, nullptr,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    const HANDLE elsewhere =
        CreateFileA(other.string().c_str(), GENERIC_WRITE, 0, nullptr,
                    CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(into, INVALID_HANDLE_VALUE);
    ASSERT_NE(elsewhere, INVALID_HANDLE_VALUE);
    const DWORD other_handle = c.std_handle == STD_OUTPUT_HANDLE
                                   ? STD_ERROR_HANDLE
                                   : STD_OUTPUT_HANDLE;
    const HANDLE saved = GetStdHandle(c.std_handle);
    const HANDLE saved_other = GetStdHandle(other_handle);
    SetStdHandle(c.std_handle, into);
    SetStdHandle(other_handle, elsewhere);
    DescriptorStream(c.descriptor).write(text);
    DescriptorStream(c.descriptor).write("");
    SetStdHandle(c.std_handle, saved);
    SetStdHandle(other_handle, saved_other);
    CloseHandle(into);
    CloseHandle(elsewhere);
    EXPECT_EQ(contents(target), text);
    EXPECT_EQ(contents(other), "");
    fs::remove(target);
    fs::remove(other);
  }
}

// A redirected stream is no console: it is told that its reader takes
// bytes as they are, and gets them unchanged (not as UTF-16).
TEST(DescriptorStream, ARedirectedStreamShowsBytes) {
  const fs::path target = fs::temp_directory_path() / "varnex-stream-bytes";
  const HANDLE into =
      CreateFileA(target.string().c_str(), GENERIC_WRITE, 0, nullptr,
                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(into, INVALID_HANDLE_VALUE);
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, into);
  const StreamReader reader = DescriptorStream(1).reader();
  DescriptorStream(1).write("J\xc3\xbcrgen \x81");
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  CloseHandle(into);
  EXPECT_EQ(reader, StreamReader::kBytes);
  EXPECT_EQ(contents(target), "J\xc3\xbcrgen \x81");
  fs::remove(target);
}

// On a console screen the text is its characters, whatever the console's
// code page: UTF-8 in, the same characters on the screen. A host that
// gives the process no console skips the case.
TEST(WriteUtf8ToConsole, TheScreenShowsTheCharacters) {
  if (GetConsoleWindow() == nullptr && !AllocConsole()) {
    GTEST_SKIP() << "no console here";
  }
  const HANDLE screen =
      CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                CONSOLE_TEXTMODE_BUFFER, nullptr);
  if (screen == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no screen buffer here";
  // "Jürgen ░▒ α" in UTF-8: two-byte and three-byte characters.
  const std::string text = "J\xc3\xbcrgen \xe2\x96\x91\xe2\x96\x92 \xce\xb1";
  ASSERT_TRUE(write_utf8_to_console(screen, text.data(), text.size()));
  const std::wstring expected = L"J\u00fcrgen \u2591\u2592 \u03b1";
  std::wstring shown(expected.size(), L'?');
  DWORD read = 0;
  ASSERT_TRUE(ReadConsoleOutputCharacterW(screen, shown.data(),
                                          static_cast<DWORD>(shown.size()),
                                          COORD{0, 0}, &read));
  CloseHandle(screen);
  EXPECT_EQ(read, expected.size());
  EXPECT_TRUE(shown == expected);
}

}  // namespace
}  // namespace varnex
