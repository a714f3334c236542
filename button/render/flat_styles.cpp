/*
 * Draws two styles with little or no frame of their own, on top of the face already filled by the
 * caller. Each look puts down its background first, then the caption, then outline and focus mark,
 * so later steps stay visible over earlier ones.
 */
#include "button/render/flat_styles.h"

#include "button/render/style_canvas.h"

namespace button {

void PaintHoverHighlight(StyleCanvas& canvas, FrameLook look)
{
    const ButtonState& s = canvas.state();
    const int w = canvas.width();
    const int h = canvas.height();
    switch (look) {
    case FrameLook::Up:
        if (canvas.isOver()) {
            canvas.fill(1, 1, w, h, s.HighlightFillColor);
        }
        // The caption goes between fill and outline: the fill would erase it, and the outline must
        // win where the two meet.
        canvas.captionUpOrOver();
        if (canvas.isOver()) {
            canvas.outline(0, 0, w, h, s.HighlightFrameColor);
        }
        canvas.focusMark();
        break;
    case FrameLook::Down:
        if (canvas.isOver()) {
            // In the custom scheme the pushed face is the hover fill darkened by 32; in the others
            // it is the frame colour blended towards white.
            const RgbColor pushed = s.ColorScheme != SchemeCustom
                                        ? canvas.blendToWhite(s.HighlightFrameColor, 128)
                                        : canvas.shift(s.HighlightFillColor, -32, false);
            canvas.fill(0, 0, w, h, pushed);
        }
        canvas.caption(CaptionDown);
        canvas.outline(0, 0, w, h, s.HighlightFrameColor);
        canvas.focusMark();
        break;
    case FrameLook::Disabled:
        canvas.caption(CaptionDisabledFlat);
        break;
    }
}

void PaintTransparent(StyleCanvas& canvas, FrameLook look)
{
    // The background replaces the face fill in all three looks, so it has to come before any
    // caption.
    canvas.copyBackground();
    switch (look) {
    case FrameLook::Up:
        canvas.captionUpOrOver();
        canvas.focusMark();
        break;
    case FrameLook::Down:
        canvas.caption(CaptionDown);
        canvas.focusMark();
        break;
    case FrameLook::Disabled:
        canvas.caption(CaptionDisabledEtched);
        break;
    }
}

} // namespace button
