/*
 * Turns the button's basic shapes into calls on the platform surface. The functions keep no state
 * of their own, but lines and bevels move the surface's pen, and each line segment leaves out its
 * end pixel, which the bevel relies on for its corners.
 */
#include "button/render/primitives.h"

#include "button/model/button_state.h"
#include "platform/surface.h"

namespace button {

void PaintRect(platform::Surface& surface, int x, int y, int w, int h, platform::Color color,
               bool outline)
{
    // Callers subtract borders from the client size without checking, so a small button gives
    // sizes such as 3 - 4 = -1; those draw nothing.
    if (w <= 0 || h <= 0) {
        return;
    }
    const platform::Rect rect{x, y, x + w, y + h};
    if (outline) {
        surface.frameRect(rect, color);
    } else {
        surface.fillRect(rect, color);
    }
}

void PaintEllipse(platform::Surface& surface, int x, int y, int w, int h,
                  platform::Color outlineColor, platform::Color fillColor)
{
    surface.ellipse({x, y, x + w, y + h}, outlineColor, fillColor);
}

void PaintLine(platform::Surface& surface, int x1, int y1, int x2, int y2, platform::Color color)
{
    surface.moveTo(x1, y1);
    surface.lineTo(x2, y2, color);
}

void PaintBevel(platform::Surface& surface, int width, int height, platform::Color a,
                platform::Color b, platform::Color c, platform::Color d, int inset, bool outerOnly)
{
    const int left = inset;
    const int top = inset;
    const int right = width - 1 - inset;
    const int bottom = height - 1 - inset;

    // One continuous path: each segment leaves its end pixel to the next one,
    // which is what gives the corners to the bottom/right colours.
    surface.moveTo(left, bottom);
    surface.lineTo(left, top, a);
    surface.lineTo(right, top, a);
    surface.lineTo(right, bottom, b);
    // Ending one pixel past the left edge includes (left, bottom), which the first segment drew in
    // colour a, and repaints it in b.
    surface.lineTo(left - 1, bottom, b);
    surface.moveTo(left + 1, bottom - 1);
    if (outerOnly) {
        return;
    }
    surface.lineTo(left + 1, top + 1, c);
    surface.lineTo(right - 1, top + 1, c);
    surface.lineTo(right - 1, bottom - 1, d);
    // The inner ring closes the same way: stopping before left still draws (left + 1, bottom - 1),
    // now in colour d.
    surface.lineTo(left, bottom - 1, d);
}

void PaintPixel(platform::Surface& surface, int x, int y, platform::Color color)
{
    surface.setPixel(x, y, color);
}

void PaintFocusRect(platform::Surface& surface, const ButtonState& state)
{
    if (state.ShowFocusRect == kFalse || state.HasFocus == kFalse) {
        return;
    }
    surface.setTextColor(state.TextColor);
    surface.drawFocusRect(state.FocusRect);
}

} // namespace button
