#pragma once

#include "platform/color.h"
#include "platform/picture.h"

#include <cstdint>

namespace platform {
class Surface;
}

namespace button {

struct ButtonState;

// How BlitPicture draws the pixels of a picture that are not transparent.
struct BlitLook {
    std::int32_t tint = -1; // 0x00BBGGRR that every drawn pixel takes; negative: own colours
    bool darkOnly = false;  // with a tint: only pixels whose red + green + blue <= 384
    bool greyscale = false; // without a tint
    bool blend = false;     // without a tint or greyscale: two thirds picture, one third surface
};

// Composes the top-left width x height pixels of `picture` onto the surface at
// (x, y), clipped to the surface. A negative size means the picture's own.
// While UseMaskColor is set, pixels whose nearest surface colour is exactly
// `maskColor` are left out. An icon is first composed onto an image filled
// with `maskColor`, so its transparent pixels (alpha below 128) count as mask;
// bitmap pixels beyond the picture's own size are left out too.
// Throws std::overflow_error when width x height x 3 does not fit in 32 bits.
void BlitPicture(platform::Surface& surface, const ButtonState& state, int x, int y, int width,
                 int height, const platform::Picture& picture, platform::Color maskColor,
                 const BlitLook& look);

} // namespace button
