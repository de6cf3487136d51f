#include "platform/output_stream.h"

#include "platform/win32/windows_api.h"
#include "platform/win32/write_all.h"

namespace varnex {

namespace {

// Descriptor 2 is standard error, any other standard output.
HANDLE std_handle(int descriptor) {
  return GetStdHandle(descriptor == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
}

bool is_console(HANDLE handle) {
  DWORD mode = 0;
  return GetConsoleMode(handle, &mode) != 0;
}

}  // namespace

void DescriptorStream::write(std::string_view text) {
  const HANDLE stream = std_handle(descriptor_);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
  // A closed or full stream loses the text. WriteFile passes the bytes on
  // as they are, "\n" stays "\n"; the console is given characters, which
  // it shows whatever its code page.
  if (is_console(stream)) {
    write_utf8_to_console(stream, text.data(), text.size());
  } else {
    write_all(stream, text.data(), text.size());
  }
}

StreamReader DescriptorStream::reader() const {
  const HANDLE stream = std_handle(descriptor_);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) {
    return StreamReader::kBytes;
  }
  return is_console(stream) ? StreamReader::kUnicodeConsole
                            : StreamReader::kBytes;
}

}  // namespace varnex
