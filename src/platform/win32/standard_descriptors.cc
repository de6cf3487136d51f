#include "platform/standard_descriptors.h"

namespace varnex {

// Files are opened by CreateFile, whose handles never take the place of a
// standard one, and the streams are written through GetStdHandle, which
// loses the text of a missing one (output_stream.cc): nothing to fill.
void open_standard_descriptors() {}

}  // namespace varnex
