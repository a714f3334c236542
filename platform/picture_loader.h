#pragma once

#include "platform/picture.h"

#include <string_view>

namespace platform {

// Turns a stored picture reference ("res:NAME" for a PNG resource, "file:PATH"
// for a PNG file) into a picture. The Qt binding supplies the real one.
class PictureLoader {
public:
    virtual ~PictureLoader() = default;

    // Throws std::exception when the reference cannot be loaded. The result
    // carries the reference in Picture::source.
    virtual PictureRef load(std::string_view reference) const = 0;
};

} // namespace platform
