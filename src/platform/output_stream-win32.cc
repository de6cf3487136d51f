#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/output_stream.h"
#include "platform/write_all-win32.h"

namespace varnex {

void DescriptorStream::write(std::string_view text) {
  // Descriptor 2 is standard error, any other standard output. WriteFile
  // passes the bytes on as they are; "\n" stays "\n".
  const HANDLE stream =
      GetStdHandle(descriptor_ == 2 ? STD_ERROR_HANDLE : STD_OUTPUT_HANDLE);
  if (stream == nullptr || stream == INVALID_HANDLE_VALUE) return;
  // A closed or full stream loses the text.
  write_all(stream, text.data(), text.size());
}

}  // namespace varnex
