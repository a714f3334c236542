#include "button/render/style_canvas.h"

#include "button/content/caption.h"
#include "button/model/button_host.h"
#include "button/model/facet_button.h"
#include "button/render/primitives.h"
#include "platform/surface.h"

namespace button {

StyleCanvas::StyleCanvas(FacetButton& button) : m_button(button), m_state(button.state())
{
}

platform::Surface& StyleCanvas::surface()
{
    return m_button.host().drawContext().surface;
}

RgbColor StyleCanvas::shift(RgbColor color, int amount, bool proportionalBlue) const
{
    return m_button.ShiftColor(color, amount, proportionalBlue);
}

RgbColor StyleCanvas::blendToWhite(RgbColor color, int amount) const
{
    return FacetButton::BlendToWhite(color, amount);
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
    const button::DrawContext context = m_button.host().drawContext();
    DrawCaption(m_state, context.surface, context.font, look);
}

void StyleCanvas::captionUpOrOver()
{
    caption(isOver() ? CaptionOver : CaptionUp);
}

void StyleCanvas::captionText(RgbColor color, const platform::Rect& rect)
{
    const button::DrawContext context = m_button.host().drawContext();
    DrawCaptionText(m_state, context.surface, context.font, color, rect);
}

bool StyleCanvas::displayAsDefault()
{
    return m_button.host().ambientDisplayAsDefault();
}

bool StyleCanvas::fontBold()
{
    return m_button.FontBold();
}

void StyleCanvas::setFontBold(bool bold)
{
    m_button.setFontBold(bold);
}

void StyleCanvas::copyBackground()
{
    const platform::Surface* background = m_button.backgroundSurface();
    if (background == nullptr) {
        return;
    }
    surface().blit(0, 0, width(), height(), *background, 0, 0);
}

} // namespace button
