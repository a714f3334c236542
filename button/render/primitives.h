#pragma once

#include "platform/color.h"

namespace platform {
class Surface;
}

namespace button {

struct ButtonState;

// The six operations that draw every pixel of the button body besides caption
// and picture. Coordinates are client pixels; whatever falls outside the
// surface is clipped away.

// The rectangle (x, y)-(x+w, y+h) without its right and bottom edges: filled,
// or only its 1-pixel border when `outline` is true.
void PaintRect(platform::Surface& surface, int x, int y, int w, int h, platform::Color color,
               bool outline);

// Ellipse inscribed in (x, y)-(x+w, y+h), filled and stroked with a 2-pixel pen.
void PaintEllipse(platform::Surface& surface, int x, int y, int w, int h,
                  platform::Color outlineColor, platform::Color fillColor);

// 1-pixel line from (x1, y1) towards (x2, y2), end point excluded.
void PaintLine(platform::Surface& surface, int x1, int y1, int x2, int y2, platform::Color color);

// One or two 1-pixel rings along the edge of a width x height client, `inset`
// pixels in: a and b are the outer ring's top/left and bottom/right colours,
// c and d the inner ring's. The top-right and bottom-left corners of each
// ring take its bottom/right colour.
void PaintBevel(platform::Surface& surface, int width, int height, platform::Color a,
                platform::Color b, platform::Color c, platform::Color d, int inset, bool outerOnly);

void PaintPixel(platform::Surface& surface, int x, int y, platform::Color color);

// The dotted XOR focus rectangle at FocusRect, only while ShowFocusRect and
// HasFocus are both set; leaves TextColor as the surface's text colour.
void PaintFocusRect(platform::Surface& surface, const ButtonState& state);

} // namespace button
