#include "platform/surface.h"

#include "platform/ellipse_rows.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform {

namespace {

constexpr Color kColorMask = 0xFFFFFF;
// The colour bits of a pixel, which an exclusive-or may change.
constexpr Surface::Pixel kPixelColourMask = 0x00FFFFFF;

// Lines step along their major axis one pixel at a time; the minor coordinate
// of step i is i * minor / major rounded to the nearest integer, a half going
// back toward the start point (the midpoint rule with ties to the start side).
// So the line from (1, 2) to (2, 0) covers (1, 2) and (1, 1).
struct LineStepper {
    std::int64_t quotient = 0;  // minor offset of the current step
    std::int64_t remainder = 0; // of (2 i minor + major - 1) / (2 major)
    std::int64_t minor2 = 0;
    std::int64_t major2 = 0;

    LineStepper(std::int64_t major, std::int64_t minor, std::int64_t firstStep)
        : minor2(2 * minor), major2(2 * major)
    {
        using Wide = __int128;
        const Wide num = Wide{2} * firstStep * minor + major - 1;
        quotient = static_cast<std::int64_t>(num / major2);
        remainder = static_cast<std::int64_t>(num % major2);
    }
    void next()
    {
        remainder += minor2;
        if (remainder >= major2) {
            remainder -= major2;
            ++quotient;
        }
    }
};

// Fills n colours. Compilers at -O2 store a std::fill of 32-bit words one
// word at a time, but turn a loop of known length into vector stores.
void fillColors(Surface::Pixel* out, std::size_t n, Surface::Pixel color)
{
    constexpr std::size_t kBlock = 8;
    std::size_t i = 0;
    for (; i + kBlock <= n; i += kBlock) {
        for (std::size_t j = 0; j < kBlock; ++j) {
            out[i + j] = color;
        }
    }
    for (; i < n; ++i) {
        out[i] = color;
    }
}

} // namespace

Surface::Surface(int width, int height, Color fill, int scale)
{
    resize(width, height, fill, scale);
}

void Surface::resize(int width, int height, Color fill)
{
    resize(width, height, fill, m_scale);
}

void Surface::resize(int width, int height, Color fill, int scale)
{
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
    m_scale = std::max(scale, 1);
    m_pixels.assign(static_cast<std::size_t>(deviceWidth()) *
                        static_cast<std::size_t>(deviceHeight()),
                    toPixel(fill));
    m_rowPending.assign(static_cast<std::size_t>(m_height), 0);
    m_pendingRows = 0;
    m_pendingFill = false;
    m_fillLeft = 0;
    m_fillRight = m_width;
    m_clip = bounds();
}

void Surface::setClip(const Rect& clip)
{
    m_clip = clip.intersected(bounds());
    if (m_clip.isEmpty()) {
        m_clip = {};
    }
}

void Surface::settleRows(int top, int bottom) const
{
    const std::size_t stride = static_cast<std::size_t>(deviceWidth());
    const std::size_t left = static_cast<std::size_t>(m_fillLeft) * m_scale;
    const std::size_t span = static_cast<std::size_t>(m_fillRight - m_fillLeft) * m_scale;
    for (int y = top; y < bottom; ++y) {
        std::uint8_t& pending = m_rowPending[static_cast<std::size_t>(y)];
        if (pending != 0) {
            pending = 0;
            --m_pendingRows;
            Pixel* row = m_pixels.data() + static_cast<std::size_t>(y) * m_scale * stride + left;
            // A whole row of device rows is one run.
            if (span == stride) {
                fillColors(row, span * m_scale, m_fill);
                continue;
            }
            for (int k = 0; k < m_scale; ++k) {
                fillColors(row + k * stride, span, m_fill);
            }
        }
    }
    m_pendingFill = m_pendingRows > 0;
}

void Surface::dropPendingRows(int top, int bottom)
{
    for (int y = top; y < bottom; ++y) {
        std::uint8_t& pending = m_rowPending[static_cast<std::size_t>(y)];
        m_pendingRows -= pending;
        pending = 0;
    }
    m_pendingFill = m_pendingRows > 0;
}

void Surface::fillPixels(int left, int top, int right, int bottom, Pixel pixel)
{
    if (m_pendingFill) {
        if (left <= m_fillLeft && right >= m_fillRight) {
            dropPendingRows(top, bottom);
        } else {
            settleRows(top, bottom);
        }
    }
    const int s = m_scale;
    const std::size_t span = static_cast<std::size_t>(right - left) * s;
    // Stores straight from a register beat a copy per row, above all for narrow spans.
    for (int y = top * s; y < bottom * s; ++y) {
        fillColors(deviceRow(y) + static_cast<std::size_t>(left) * s, span, pixel);
    }
}

void Surface::clear(Color fill)
{
    if (m_clip.isEmpty()) {
        return;
    }
    // The fill noted for the clip replaces one noted before where that lies inside the clip;
    // elsewhere the earlier one is made first.
    if (m_pendingFill && m_clip != bounds()) {
        bool inside = m_fillLeft >= m_clip.left && m_fillRight <= m_clip.right;
        if (inside) {
            const auto first = m_rowPending.begin();
            inside = std::count(first + m_clip.top, first + m_clip.bottom, std::uint8_t{1}) ==
                     m_pendingRows;
        }
        if (!inside) {
            settleRows(0, m_height);
        }
    }
    m_fill = toPixel(fill);
    m_fillLeft = m_clip.left;
    m_fillRight = m_clip.right;
    std::fill(m_rowPending.begin() + m_clip.top, m_rowPending.begin() + m_clip.bottom,
              std::uint8_t{1});
    m_pendingRows = m_clip.height();
    m_pendingFill = true;
}

Color Surface::pixel(int x, int y) const
{
    if (!bounds().contains(x, y)) {
        return 0;
    }
    if (rowPending(y) && x >= m_fillLeft && x < m_fillRight) {
        return toColor(m_fill);
    }
    return toColor(m_pixels[static_cast<std::size_t>(y) * m_scale * deviceWidth() +
                            static_cast<std::size_t>(x) * m_scale]);
}

void Surface::setPixel(int x, int y, Color color)
{
    if (m_clip.contains(x, y)) {
        fillPixels(x, y, x + 1, y + 1, toPixel(color));
    }
}

void Surface::fillRect(const Rect& rect, Color color)
{
    const Rect r = rect.intersected(m_clip);
    if (r.isEmpty()) {
        return;
    }
    if (r == m_clip) {
        clear(color);
        return;
    }
    fillPixels(r.left, r.top, r.right, r.bottom, toPixel(color));
}

void Surface::frameRect(const Rect& rect, Color color)
{
    if (rect.isEmpty()) {
        return;
    }
    fillRect({rect.left, rect.top, rect.right, rect.top + 1}, color);
    fillRect({rect.left, rect.bottom - 1, rect.right, rect.bottom}, color);
    fillRect({rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1}, color);
    fillRect({rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1}, color);
}

void Surface::moveTo(int x, int y)
{
    m_position = {x, y};
}

void Surface::lineTo(int x, int y, Color pen)
{
    const Point from = m_position;
    m_position = {x, y};
    const std::int64_t dx = std::int64_t{x} - from.x;
    const std::int64_t dy = std::int64_t{y} - from.y;
    if ((dx == 0) != (dy == 0)) {
        // Horizontal or vertical: from the start pixel up to, not including,
        // the end pixel, whichever way the line runs.
        const std::int64_t x0 = dx < 0 ? std::int64_t{x} + 1 : from.x;
        const std::int64_t x1 = dx > 0 ? x : std::int64_t{from.x} + 1;
        const std::int64_t y0 = dy < 0 ? std::int64_t{y} + 1 : from.y;
        const std::int64_t y1 = dy > 0 ? y : std::int64_t{from.y} + 1;
        const auto clampX = [this](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, m_clip.left, m_clip.right));
        };
        const auto clampY = [this](std::int64_t v) {
            return static_cast<int>(std::clamp<std::int64_t>(v, m_clip.top, m_clip.bottom));
        };
        if (dy == 0) {
            // A span of one row, filled without clipping a whole rectangle.
            const int left = clampX(x0);
            const int right = clampX(x1);
            if (from.y >= m_clip.top && from.y < m_clip.bottom && left < right) {
                fillPixels(left, from.y, right, from.y + 1, toPixel(pen));
            }
            return;
        }
        fillRect({clampX(x0), clampY(y0), clampX(x1), clampY(y1)}, pen);
        return;
    }
    if (dx == 0) {
        return;
    }
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const std::int64_t major = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
    const std::int64_t minor = xMajor ? (dy < 0 ? -dy : dy) : (dx < 0 ? -dx : dx);
    const std::int64_t majorStart = xMajor ? from.x : from.y;
    const std::int64_t minorStart = xMajor ? from.y : from.x;
    const int majorSign = (xMajor ? dx : dy) > 0 ? 1 : -1;
    const int minorSign = (xMajor ? dy : dx) > 0 ? 1 : -1;
    const std::int64_t majorSize = xMajor ? m_width : m_height;
    const std::int64_t minorSize = xMajor ? m_height : m_width;

    // Only the steps whose major coordinate lies on the surface.
    std::int64_t first = 0;
    std::int64_t last = major; // exclusive: the end point is not drawn
    if (majorSign > 0) {
        first = std::max(first, -majorStart);
        last = std::min(last, majorSize - majorStart);
    } else {
        first = std::max(first, majorStart - majorSize + 1);
        last = std::min(last, majorStart + 1);
    }
    if (first >= last) {
        return;
    }
    const Pixel penPixel = toPixel(pen);
    settle();
    const bool partial = clipped();
    LineStepper stepper(major, minor, first);
    for (std::int64_t i = first; i < last; ++i, stepper.next()) {
        const std::int64_t a = majorStart + majorSign * i;
        const std::int64_t b = minorStart + minorSign * stepper.quotient;
        if (b < 0 || b >= minorSize) {
            continue;
        }
        const int px = static_cast<int>(xMajor ? a : b);
        const int py = static_cast<int>(xMajor ? b : a);
        if (partial && !m_clip.contains(px, py)) {
            continue;
        }
        if (m_scale == 1) {
            m_pixels[static_cast<std::size_t>(py) * m_width + px] = penPixel;
        } else {
            fillPixels(px, py, px + 1, py + 1, penPixel);
        }
    }
}

void Surface::ellipse(const Rect& box, Color outline, Color fill)
{
    // The 2-pixel pen covers the outer two pixels of the inscribed ellipse
    // (its boundary runs through the centres of the outermost pixels); the
    // brush fills the ellipse inscribed in the box inset by two.
    const Rect outer = normalised(box);
    if (outer.isEmpty()) {
        return;
    }
    const Rect inner{outer.left + 2, outer.top + 2, outer.right - 2, outer.bottom - 2};
    const int top = std::max(outer.top, m_clip.top);
    const int bottom = std::min(outer.bottom, m_clip.bottom);
    const Pixel outlinePixel = toPixel(outline);
    const Pixel fillPixel = toPixel(fill);
    for (int y = top; y < bottom; ++y) {
        const RowSpan span = ellipseRowSpan(outer, y);
        const RowSpan in = inner.isEmpty() ? RowSpan{} : ellipseRowSpan(inner, y);
        const auto paint = [&](int from, int to, Pixel color) {
            from = std::max(from, m_clip.left);
            to = std::min(to, m_clip.right);
            if (from < to) {
                fillPixels(from, y, to, y + 1, color);
            }
        };
        if (in.isEmpty()) {
            paint(span.left, span.right, outlinePixel);
        } else {
            paint(span.left, in.left, outlinePixel);
            paint(in.left, in.right, fillPixel);
            paint(in.right, span.right, outlinePixel);
        }
    }
}

void Surface::drawFocusRect(const Rect& rect)
{
    // The outline is XORed in a checkerboard, like a two-colour pattern brush
    // with the text colour on a white background: dots take the inverse of the
    // text colour and the gaps the text colour itself. Black text inverts the
    // dots only, and no text colour makes the mark vanish. Each outline pixel is
    // visited once, so a second drawing restores even 1- and 2-pixel rectangles.
    if (rect.isEmpty()) {
        return;
    }
    // Exclusive-or commutes with the byte order: the masks are put in pixel order as well.
    const Pixel dotMask = toPixel((m_textColor ^ kColorMask) & kColorMask) & kPixelColourMask;
    const Pixel gapMask = toPixel(m_textColor & kColorMask) & kPixelColourMask;
    settle();
    const auto toggle = [&](int x, int y) {
        if (!m_clip.contains(x, y)) {
            return;
        }
        const Pixel mask = ((x ^ y) & 1) == 0 ? dotMask : gapMask;
        for (int dy = 0; dy < m_scale; ++dy) {
            Pixel* block = deviceRow(y * m_scale + dy) + static_cast<std::size_t>(x) * m_scale;
            for (int dx = 0; dx < m_scale; ++dx) {
                block[dx] ^= mask;
            }
        }
    };
    // The dots sit on the surface's grid, so only the visible part is walked.
    for (int x = std::max(rect.left, 0); x < std::min(rect.right, m_width); ++x) {
        toggle(x, rect.top);
        if (rect.bottom - 1 > rect.top) {
            toggle(x, rect.bottom - 1);
        }
    }
    for (int y = std::max(rect.top + 1, 0); y < std::min(rect.bottom - 1, m_height); ++y) {
        toggle(rect.left, y);
        if (rect.right - 1 > rect.left) {
            toggle(rect.right - 1, y);
        }
    }
}

void Surface::blit(int dx, int dy, int w, int h, const Surface& source, int sx, int sy)
{
    // Clip the block against the source, then against this surface, moving
    // both corners together.
    std::int64_t x0 = dx, y0 = dy, x1 = std::int64_t{dx} + w, y1 = std::int64_t{dy} + h;
    const std::int64_t offX = std::int64_t{sx} - dx;
    const std::int64_t offY = std::int64_t{sy} - dy;
    x0 = std::max({x0, std::int64_t{m_clip.left}, -offX});
    y0 = std::max({y0, std::int64_t{m_clip.top}, -offY});
    x1 = std::min({x1, std::int64_t{m_clip.right}, source.m_width - offX});
    y1 = std::min({y1, std::int64_t{m_clip.bottom}, source.m_height - offY});
    if (x0 >= x1 || y0 >= y1) {
        return;
    }
    if (source.m_scale != m_scale) {
        // Each source pixel, read as its colour, fills its block here. A surface is never
        // of two scales, so this copy never reads what it writes.
        for (std::int64_t y = y0; y < y1; ++y) {
            for (std::int64_t x = x0; x < x1; ++x) {
                const Pixel p =
                    toPixel(source.pixel(static_cast<int>(x + offX), static_cast<int>(y + offY)));
                fillPixels(static_cast<int>(x), static_cast<int>(y), static_cast<int>(x + 1),
                           static_cast<int>(y + 1), p);
            }
        }
        return;
    }
    settle();
    source.settle();
    const std::int64_t s = m_scale;
    const auto rowBytes = static_cast<std::size_t>((x1 - x0) * s) * sizeof(Pixel);
    const auto copyRow = [&](std::int64_t deviceY) {
        std::memmove(m_pixels.data() + deviceY * deviceWidth() + x0 * s,
                     source.m_pixels.data() + (deviceY + offY * s) * source.deviceWidth() +
                         (x0 + offX) * s,
                     rowBytes);
    };
    // A copy within one surface must not read rows it has already written.
    if (&source == this && offY < 0) {
        for (std::int64_t y = y1 * s - 1; y >= y0 * s; --y) {
            copyRow(y);
        }
    } else {
        for (std::int64_t y = y0 * s; y < y1 * s; ++y) {
            copyRow(y);
        }
    }
}

std::vector<Rgb24> Surface::readRgb(const Rect& rect) const
{
    if (rect.isEmpty()) {
        return {};
    }
    std::vector<Rgb24> out(static_cast<std::size_t>(rect.width()) *
                           static_cast<std::size_t>(rect.height()));
    const Rect r = rect.intersected(bounds());
    if (r.isEmpty()) {
        return out;
    }
    settle();
    for (int y = r.top; y < r.bottom; ++y) {
        const Pixel* from = m_pixels.data() +
                            static_cast<std::size_t>(y) * m_scale * deviceWidth() +
                            static_cast<std::size_t>(r.left) * m_scale;
        Rgb24* to = out.data() + static_cast<std::size_t>(y - rect.top) * rect.width() +
                    (r.left - rect.left);
        for (int i = 0; i < r.width(); ++i) {
            const Pixel p = from[static_cast<std::size_t>(i) * m_scale];
            to[i] = {static_cast<std::uint8_t>(p >> 16), static_cast<std::uint8_t>(p >> 8),
                     static_cast<std::uint8_t>(p)};
        }
    }
    return out;
}

void Surface::writeRgb(const Rect& rect, const std::vector<Rgb24>& pixels)
{
    if (rect.isEmpty()) {
        return;
    }
    const Rect r = rect.intersected(m_clip);
    if (r.isEmpty()) {
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        const std::size_t start =
            static_cast<std::size_t>(y - rect.top) * rect.width() + (r.left - rect.left);
        // A short buffer writes only the pixels it holds.
        if (start >= pixels.size()) {
            return;
        }
        const std::size_t count = std::min<std::size_t>(r.width(), pixels.size() - start);
        const Rgb24* from = pixels.data() + start;
        for (std::size_t i = 0; i < count; ++i) {
            const int x = r.left + static_cast<int>(i);
            fillPixels(x, y, x + 1, y + 1,
                       0xFF000000u | (Pixel{from[i].red} << 16) | (Pixel{from[i].green} << 8) |
                           from[i].blue);
        }
        if (count < static_cast<std::size_t>(r.width())) {
            return;
        }
    }
}

} // namespace platform
