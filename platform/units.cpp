/*
 * Turns pixels into whole HIMETRIC units: 96 pixels give 2540.
 */
#include "platform/units.h"

#include <cmath>

namespace platform {

int himetricOfPixels(int pixels)
{
    return static_cast<int>(
        std::lround(convertUnits(pixels, ScaleUnit::Pixels, ScaleUnit::Himetric)));
}

} // namespace platform
