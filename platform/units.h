#pragma once

// Lengths at 96 pixels per inch: twips (1/1440 inch) for window places, HIMETRIC (0.01 mm) for
// picture and control sizes, pixels for drawing.

namespace platform {

enum class ScaleUnit { Twips, Pixels, Himetric };

inline constexpr double kPixelsPerInch = 96;
inline constexpr double kTwipsPerInch = 1440;
inline constexpr double kHimetricPerInch = 2540;

constexpr double unitsPerInch(ScaleUnit unit)
{
    switch (unit) {
    case ScaleUnit::Twips:
        return kTwipsPerInch;
    case ScaleUnit::Pixels:
        return kPixelsPerInch;
    case ScaleUnit::Himetric:
        return kHimetricPerInch;
    }
    return kPixelsPerInch;
}

// Unrounded: each caller rounds as its own rule says.
constexpr double convertUnits(double value, ScaleUnit from, ScaleUnit to)
{
    return value * unitsPerInch(to) / unitsPerInch(from);
}

// The HIMETRIC size a picture file gives `pixels`, halves away from zero.
int himetricOfPixels(int pixels);

} // namespace platform
