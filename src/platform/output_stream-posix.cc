#include <errno.h>
#include <unistd.h>

#include "platform/output_stream.h"

namespace varnex {

void DescriptorStream::write(std::string_view text) {
  const char* data = text.data();
  std::size_t size = text.size();
  while (size > 0) {
    const ssize_t put = ::write(descriptor_, data, size);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return;  // a closed or full stream loses the text
    data += put;
    size -= static_cast<std::size_t>(put);
  }
}

}  // namespace varnex
