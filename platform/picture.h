#pragma once

#include "platform/color.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// A bitmap (opaque pixels) or an icon (pixels with transparency), with its
// size in HIMETRIC (0.01 mm) as pictures carry it.
struct Picture {
    enum class Kind { Bitmap, Icon };

    Kind kind = Kind::Bitmap;
    int width = 0;                   // pixels
    int height = 0;                  // pixels
    std::vector<Color> pixels;       // row-major 0x00BBGGRR, width x height
    std::vector<std::uint8_t> alpha; // icons only: 0 transparent .. 255 opaque
    int himetricWidth = 0;
    int himetricHeight = 0;
    std::string source; // where it was loaded from, for saving a reference

    Color pixel(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

// Pictures are shared by reference; none is a null pointer.
using PictureRef = std::shared_ptr<const Picture>;

} // namespace platform
