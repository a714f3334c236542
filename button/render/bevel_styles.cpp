/*
 * Paints the button styles whose frame is made of straight bevel edges. Each function gets a look,
 * up, pushed or disabled, draws the caption first and the edges after it, and takes its colours
 * from the button state, so these must be derived beforehand. A pushed bevel is the raised one
 * with light and dark exchanged. Nothing is kept between calls.
 */
#include "button/render/bevel_styles.h"

#include "button/render/style_canvas.h"

namespace button {

void PaintOutlinedBevel(StyleCanvas& canvas, FrameLook look)
{
    const ButtonState& s = canvas.state();
    switch (look) {
    case FrameLook::Up:
        canvas.captionUpOrOver();
        // The inset of 1 leaves the outermost pixels to the outline drawn next.
        canvas.bevel(s.HighlightColor, s.ShadowColor, s.HighlightColor, s.ShadowColor, 1);
        canvas.outline(0, 0, canvas.width(), canvas.height(), s.DarkShadowColor);
        canvas.focusMark();
        break;
    case FrameLook::Down:
        canvas.caption(CaptionDown);
        canvas.bevel(s.ShadowColor, s.HighlightColor, s.ShadowColor, s.HighlightColor, 1);
        canvas.outline(0, 0, canvas.width(), canvas.height(), s.DarkShadowColor);
        canvas.focusMark();
        break;
    // Keeps the raised frame but draws no focus mark.
    case FrameLook::Disabled:
        canvas.caption(CaptionDisabledEtched);
        canvas.bevel(s.HighlightColor, s.ShadowColor, s.HighlightColor, s.ShadowColor, 1);
        canvas.outline(0, 0, canvas.width(), canvas.height(), s.DarkShadowColor);
        break;
    }
}

void PaintDoubleBevel(StyleCanvas& canvas, FrameLook look)
{
    const ButtonState& s = canvas.state();
    const int w = canvas.width();
    const int h = canvas.height();
    // Handled before the default-button test, so a disabled button never gets the default frame.
    if (look == FrameLook::Disabled) {
        canvas.caption(CaptionDisabledEtched);
        canvas.bevel(s.HighlightColor, s.DarkShadowColor, s.LightColor, s.ShadowColor, 0);
        return;
    }
    // Switching ShowFocusRect off also takes away the default frame, not just the focus mark.
    const bool defaultButton = canvas.displayAsDefault() && s.ShowFocusRect != kFalse;
    if (look == FrameLook::Up) {
        canvas.captionUpOrOver();
        if (defaultButton) {
            // Moved in by one pixel to make room for the dark outline; without the default frame
            // the same bevel starts at the edge.
            canvas.bevel(s.HighlightColor, s.DarkShadowColor, s.LightColor, s.ShadowColor, 1);
            canvas.focusMark();
            canvas.outline(0, 0, w, h, s.DarkShadowColor);
        } else {
            canvas.bevel(s.HighlightColor, s.DarkShadowColor, s.LightColor, s.ShadowColor, 0);
        }
        return;
    }
    canvas.caption(CaptionDown);
    if (defaultButton) {
        canvas.outline(0, 0, w, h, s.DarkShadowColor);
        // Position, then size: on a 100 x 30 button this ring starts at 1, 1 and measures 98 x 28,
        // one pixel inside the first on each side. The two flat rings replace the sunken bevel
        // here.
        canvas.outline(1, 1, w - 2, h - 2, s.ShadowColor);
        canvas.focusMark();
    } else {
        canvas.bevel(s.DarkShadowColor, s.HighlightColor, s.ShadowColor, s.LightColor, 0);
    }
}

void PaintLightBevel(StyleCanvas& canvas, FrameLook look)
{
    const ButtonState& s = canvas.state();
    // Stands in for HighlightColor in all three looks, and both light arguments of the bevel get
    // the same shade.
    const RgbColor light = canvas.shift(s.LightColor, 8, false);
    switch (look) {
    case FrameLook::Up:
        canvas.captionUpOrOver();
        canvas.bevel(light, s.ShadowColor, light, s.ShadowColor, 0);
        canvas.focusMark();
        break;
    case FrameLook::Down:
        canvas.caption(CaptionDown);
        canvas.bevel(s.ShadowColor, light, s.ShadowColor, light, 0);
        canvas.focusMark();
        break;
    case FrameLook::Disabled:
        canvas.caption(CaptionDisabledFlat);
        canvas.bevel(light, s.ShadowColor, light, s.ShadowColor, 0);
        break;
    }
}

// Shared by several styles that differ only in when an edge shows. One that matches no test below
// has no edge while up and gets the thin sunken one when pushed.
void PaintThinBevel(StyleCanvas& canvas, FrameLook look)
{
    const ButtonState& s = canvas.state();
    const int type = s.ButtonType;
    switch (look) {
    case FrameLook::Up:
        canvas.captionUpOrOver();
        // The raised style has its edge all the time, the hover styles only while the mouse is
        // over the button.
        if (type == StyleThinRaised || (type == StyleHoverThin && canvas.isOver())) {
            canvas.bevelOuter(s.HighlightColor, s.ShadowColor, 0);
        } else if (type == StyleHoverBevel && canvas.isOver()) {
            canvas.bevel(s.HighlightColor, s.DarkShadowColor, s.LightColor, s.ShadowColor, 0);
        }
        canvas.focusMark();
        break;
    case FrameLook::Down:
        canvas.caption(CaptionDown);
        // The pushed edge does not depend on the mouse position, so a button pushed by other means
        // still looks sunken.
        if (type == StyleHoverBevel) {
            canvas.bevel(s.DarkShadowColor, s.HighlightColor, s.ShadowColor, s.LightColor, 0);
        } else {
            canvas.bevelOuter(s.ShadowColor, s.HighlightColor, 0);
        }
        canvas.focusMark();
        break;
    case FrameLook::Disabled:
        canvas.caption(CaptionDisabledEtched);
        // Hover styles lose their edge when disabled, even with the mouse over them.
        if (type == StyleThinRaised) {
            canvas.bevelOuter(s.HighlightColor, s.ShadowColor, 0);
        }
        break;
    }
}

} // namespace button
