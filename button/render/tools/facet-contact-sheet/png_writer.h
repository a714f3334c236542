#pragma once

#include "platform/surface.h"

#include <string>

namespace button::tools {

// Writes the surface as an 8-bit RGB PNG (uncompressed deflate blocks, so no
// compression library is needed). Returns false when the file cannot be written.
bool writePng(const platform::Surface& surface, const std::string& path);

} // namespace button::tools
