#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <algorithm>

#include "platform/output_stream.h"

namespace varnex {

void DescriptorStream::write(std::string_view text) {
  // Descriptor 2 is standard error, any other standard output. WriteFile
  // passes the bytes on as they are; "\n" stays "\n".
  const HANDLE stream =
      GetStdHandle(descriptor_ == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    const DWORD chunk =
        static_cast<DWORD>(std::min<std::size_t>(size, std::size_t{1} << 30));
    DWORD put = 0;
    if (!WriteFile(stream, data, chunk, &put, nullptr) || put == 0) {
      return;  // a closed or full stream loses the text
    }
    data += put;
    size -= put;
  }
}

}  // namespace varnex
