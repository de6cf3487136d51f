#include "platform/output_stream.h"

#include "platform/posix/calls/write_all.h"

namespace varnex {

void DescriptorStream::write(std::string_view text) {
  // A closed or full stream loses the text.
  write_all(descriptor_, text.data(), text.size());
}

StreamReader DescriptorStream::reader() const {
  return StreamReader::kByLocale;
}

}  // namespace varnex
