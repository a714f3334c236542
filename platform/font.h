#pragma once

#include "platform/color.h"
#include "platform/geometry.h"

#include <string_view>

namespace platform {

class Surface;

// What the text layout needs of a font. Text is UTF-8.
class Font {
public:
    virtual ~Font() = default;

    virtual int lineHeight() const = 0;
    virtual int ascent() const = 0;
    // Advance width of a run of characters, in pixels.
    virtual int advance(std::string_view run) const = 0;
    // Draws the glyphs of `run` (no background) with the top of the line at
    // (x, y), clipped to `clip`.
    virtual void drawRun(Surface& surface, int x, int y, std::string_view run, Color color,
                         const Rect& clip) const = 0;
    // Underline offset below the line top, and thickness, in pixels.
    virtual int underlinePosition() const = 0;
    virtual int underlineThickness() const = 0;
};

} // namespace platform
