/*
 * Turns the drawing requests of a style into calls to the free Paint and caption functions,
 * filling in the target surface, the client size and the button's record. The surface comes from
 * the host's drawing context at each request and is not kept between requests. The record is only
 * read. Besides pixels, the one result handed back is the caption look, written through a
 * reference that the caller owns, so that reference, the record, the host and the background must
 * all outlive the canvas.
 */
#include "button/render/style_canvas.h"

#include "button/content/caption.h"
#include "button/model/button_host.h"
#include "button/model/colors.h"
#include "button/model/geometry.h"
#include "button/render/primitives.h"
#include "platform/surface.h"

namespace button {

StyleCanvas::StyleCanvas(const ButtonState& state, ButtonHost& host,
                         const platform::Surface* background, std::int32_t& captionLook)
    : m_state(state), m_host(host), m_background(background), m_captionLook(captionLook)
{
}

platform::Surface& StyleCanvas::surface()
{
    return m_host.drawContext().surface;
}

RgbColor StyleCanvas::shift(RgbColor color, int amount, bool proportionalBlue) const
{
    return ShiftColor(color, amount, proportionalBlue, m_state.SoftBevel != kFalse);
}

RgbColor StyleCanvas::blendToWhite(RgbColor color, int amount) const
{
    return BlendToWhite(color, amount);
}

void StyleCanvas::fill(int x, int y, int w, int h, RgbColor color)
{
    PaintRect(surface(), x, y, w, h, color, false);
}

void StyleCanvas::outline(int x, int y, int w, int h, RgbColor color)
{
    PaintRect(surface(), x, y, w, h, color, true);
}

void StyleCanvas::line(int x1, int y1, int x2, int y2, RgbColor color)
{
    PaintLine(surface(), x1, y1, x2, y2, color);
}

void StyleCanvas::rowLines(int first, int step, const std::vector<RgbColor>& colours)
{
    platform::Surface& target = surface();
    int y = first;
    for (const RgbColor colour : colours) {
        // A line leaves out its end point, so ending at width() covers the row up to its last
        // column, width() - 1.
        PaintLine(target, 0, y, width(), y, colour);
        y += step;
    }
}

void StyleCanvas::pixel(int x, int y, RgbColor color)
{
    PaintPixel(surface(), x, y, color);
}

void StyleCanvas::bevel(RgbColor a, RgbColor b, RgbColor c, RgbColor d, int inset)
{
    PaintBevel(surface(), width(), height(), a, b, c, d, inset, false);
}

void StyleCanvas::bevelOuter(RgbColor a, RgbColor b, int inset)
{
    // The two zeros stand for the second ring's colours, which are not drawn when only the outer
    // ring is asked for.
    PaintBevel(surface(), width(), height(), a, b, 0, 0, inset, true);
}

void StyleCanvas::ellipse(RgbColor outlineColor, RgbColor fillColor)
{
    PaintEllipse(surface(), 0, 0, width(), height(), outlineColor, fillColor);
}

void StyleCanvas::focusMark()
{
    PaintFocusRect(surface(), m_state);
}

void StyleCanvas::caption(std::uint8_t look)
{
    caption(look, m_state.BrightFaceColor);
}

void StyleCanvas::caption(std::uint8_t look, RgbColor brightFace)
{
    // The caller's look changes here and not in the record, so m_state.CaptionState still holds
    // the earlier look while the drawing goes on.
    m_captionLook = look;
    const DrawContext context = m_host.drawContext();
    DrawCaption(m_state, context.surface, context.font, look, brightFace);
}

void StyleCanvas::captionUpOrOver()
{
    caption(isOver() ? CaptionOver : CaptionUp);
}

void StyleCanvas::captionUpOrOverInBold()
{
    const std::uint8_t look = isOver() ? CaptionOver : CaptionUp;
    m_captionLook = look;
    const DrawContext bold = m_host.boldDrawContext();
    // The caption's place follows the wider face; the record keeps the plain one's.
    ButtonState laidOut = m_state;
    LayoutCaption(laidOut, bold);
    DrawCaption(laidOut, bold.surface, bold.font, look);
}

void StyleCanvas::captionText(RgbColor color, const platform::Rect& rect)
{
    const DrawContext context = m_host.drawContext();
    DrawCaptionText(m_state, context.surface, context.font, color, rect);
}

bool StyleCanvas::displayAsDefault()
{
    return m_host.ambientDisplayAsDefault();
}

void StyleCanvas::copyBackground()
{
    // Without a captured background the pixels already on the surface stay as they are.
    if (m_background == nullptr) {
        return;
    }
    surface().blit(0, 0, width(), height(), *m_background, 0, 0);
}

} // namespace button
