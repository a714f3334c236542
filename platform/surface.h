#pragma once

#include "platform/color.h"
#include "platform/geometry.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// A width x height raster with the drawing calls of a classic raster context:
// everything is clipped to the bounds, rectangles exclude their right and
// bottom edges and lines exclude their end point. The calls take and give
// colours 0x00BBGGRR; the memory holds each pixel as 0xFFRRGGBB, the 32-bit
// form window systems show, so a binding presents the buffer as it is.
//
// A clip, the whole surface unless set, bounds every call that draws; reads
// and read-backs are not clipped.
//
// A surface of scale s has s x s device pixels to each of its pixels: the
// calls keep working in pixels, with every rule of the raster as at scale 1,
// and each pixel they draw fills its s x s block. What a font draws may use
// the device pixels themselves (text sharper than its blocks).
class Surface {
public:
    using Pixel = std::uint32_t;
    static constexpr Pixel toPixel(Color c)
    {
        return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
    static constexpr Color toColor(Pixel p)
    {
        return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
    }

    Surface() = default;
    Surface(int width, int height, Color fill = 0, int scale = 1);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }
    int scale() const { return m_scale; }
    int deviceWidth() const { return m_width * m_scale; }
    int deviceHeight() const { return m_height * m_scale; }

    // Row-major device pixels, stride == deviceWidth(), each toPixel of its
    // colour. Used by the Qt binding to wrap the buffer in a QImage without
    // copying. Valid until the next call that changes the surface.
    Pixel* data()
    {
        settle();
        return m_pixels.data();
    }
    const Pixel* data() const
    {
        settle();
        return m_pixels.data();
    }

    // Reallocates to the new size, keeping the scale or taking a new one
    // (1 or more); the contents become `fill`.
    void resize(int width, int height, Color fill = 0);
    void resize(int width, int height, Color fill, int scale);
    // Fills the clip.
    void clear(Color fill);

    // Drawing changes only the pixels inside `clip` (intersected with the
    // bounds) until resetClip() or a resize: a redraw that knows the part of
    // a drawing that changed draws only that part.
    void setClip(const Rect& clip);
    void resetClip() { m_clip = bounds(); }
    const Rect& clip() const { return m_clip; }
    bool clipped() const { return m_clip != bounds(); }

    // The pixel's colour (at a scale above 1, its block's first device pixel);
    // 0 outside the surface.
    Color pixel(int x, int y) const;
    void setPixel(int x, int y, Color color);

    void fillRect(const Rect& rect, Color color);
    void frameRect(const Rect& rect, Color color); // 1-pixel border

    void moveTo(int x, int y);
    Point currentPosition() const { return m_position; }
    // Draws a 1-pixel line from the current position to (x, y), end point
    // excluded, and makes (x, y) the current position.
    void lineTo(int x, int y, Color pen);

    // Ellipse inscribed in `box`, filled with `fill`, boundary stroked with a
    // 2-pixel pen in `outline` centred on it.
    void ellipse(const Rect& box, Color outline, Color fill);

    void setTextColor(Color color) { m_textColor = color; }
    Color textColor() const { return m_textColor; }

    // Dotted 1-pixel outline drawn by exclusive-or: drawing it twice restores
    // the surface. The text colour takes part in the dots.
    void drawFocusRect(const Rect& rect);

    // Plain source copy of a w x h block from `source` at (sx, sy) to (dx, dy),
    // clipped on both surfaces. Between surfaces of one scale the device
    // pixels are copied; otherwise each pixel of the source fills its block.
    void blit(int dx, int dy, int w, int h, const Surface& source, int sx, int sy);

    // 24-bit read-back of `rect` (row-major, rect.width() per row); pixels
    // outside the surface read as black, and those outside the clip are not
    // written back.
    std::vector<Rgb24> readRgb(const Rect& rect) const;
    void writeRgb(const Rect& rect, const std::vector<Rgb24>& pixels);

    // The nearest colour this surface can show: the identity here.
    Color nearestColor(Color color) const { return color & 0xFFFFFF; }

private:
    // A fill of the whole clip is only noted, and made row by row when something next draws
    // on part of a row's clipped span or reads it: a redraw clears and then fills its face, both
    // over every pixel, and a gradient face then covers whole rows, none of which need the fill.
    void settle() const
    {
        if (m_pendingFill) {
            settleRows(0, m_height);
        }
    }
    // Makes the noted fill in the pixel rows [top, bottom) that still wait for it.
    void settleRows(int top, int bottom) const;
    // The pixel rows [top, bottom), about to be drawn over across the noted span, no longer wait
    // for the fill.
    void dropPendingRows(int top, int bottom);
    bool rowPending(int y) const { return m_pendingFill && m_rowPending[std::size_t(y)] != 0; }
    // Fills the device pixels of the pixel rectangle [left, right) x [top, bottom), already
    // clipped.
    void fillPixels(int left, int top, int right, int bottom, Pixel pixel);
    Pixel* deviceRow(int deviceY) { return m_pixels.data() + std::size_t(deviceY) * deviceWidth(); }

    int m_width = 0;
    int m_height = 0;
    int m_scale = 1;
    mutable std::vector<Pixel> m_pixels;
    // Whether any row waits for m_fill in its columns [m_fillLeft, m_fillRight), and which
    // ones; m_pendingRows counts them.
    mutable bool m_pendingFill = false;
    mutable std::vector<std::uint8_t> m_rowPending;
    mutable int m_pendingRows = 0;
    Pixel m_fill = 0;
    int m_fillLeft = 0;
    int m_fillRight = 0;
    Point m_position;
    Color m_textColor = 0;
    Rect m_clip;
};

} // namespace platform
