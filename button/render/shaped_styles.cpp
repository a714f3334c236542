/*
 * Draws three styles whose outline isn't a plain rectangle: a bevel with rounded corners, an
 * etched groove and an oval. All of them paint over the face the caller has filled, and where a
 * look fills its own area it does so before the caption. The frames are built from overlapping
 * outlines, lines and single pixels, so the order of the calls decides the final colour of shared
 * pixels.
 */
#include "button/render/shaped_styles.h"

#include "button/render/style_canvas.h"

namespace button {
namespace {

constexpr RgbColor kEtchedCaptionFrame = 0xCC9999;

// Darkens the pixel diagonally inside each corner of the outer frame, which makes the corners look
// cut off.
void cornerPixels(StyleCanvas& canvas, RgbColor color)
{
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.pixel(1, 1, color);
    canvas.pixel(1, h - 2, color);
    canvas.pixel(w - 2, 1, color);
    canvas.pixel(w - 2, h - 2, color);
}

// Serves the raised and the disabled look, which differ in the caption alone. The caption comes
// before the frame lines, so they stay whole where a long caption reaches them.
void roundedBevelRaised(StyleCanvas& canvas, std::uint8_t captionLook)
{
    const ButtonState& s = canvas.state();
    const int w = canvas.width();
    const int h = canvas.height();
    canvas.fill(1, 1, w - 2, h - 2, s.LightColor);
    canvas.caption(captionLook);
    canvas.outline(0, 0, w, h, s.DarkShadowColor);
    cornerPixels(canvas, s.DarkShadowColor);
    canvas.line(1, 2, 2, 0, s.FaceColor);
    canvas.line(3, 2, w - 3, 2, s.HighlightColor);
    canvas.line(2, 2, 2, h - 3, s.HighlightColor);
    canvas.pixel(3, 3, s.HighlightColor);
    canvas.line(w - 3, 1, w - 3, h - 3, s.FaceColor);
    canvas.line(1, h - 3, w - 3, h - 3, s.FaceColor);
    canvas.pixel(w - 4, h - 4, s.FaceColor);
    canvas.line(w - 2, 2, w - 2, h - 2, s.ShadowColor);
    canvas.line(2, h - 2, w - 2, h - 2, s.ShadowColor);
    // The two face-coloured lines both stop short of this pixel, so it gets the shadow colour and
    // rounds the inner corner; in a 20 by 20 client it is (17, 17).
    canvas.pixel(w - 3, h - 3, s.ShadowColor);
}

void roundedBevelDown(StyleCanvas& canvas)
{
    const ButtonState& s = canvas.state();
    const int w = canvas.width();
    const int h = canvas.height();
    const RgbColor shadow = s.ShadowColor;
    auto shade = [&](int amount) { return canvas.shift(shadow, amount, false); };
    // All shades of the pushed look are shifts from ShadowColor, including the face, which is 16
    // darker than it.
    const RgbColor pushed = shade(-16);
    canvas.fill(1, 1, w - 2, h - 2, pushed);
    // The caption's effect copies take their base from the pushed face.
    canvas.caption(CaptionDown, pushed);
    canvas.outline(0, 0, w, h, s.DarkShadowColor);
    // The two inner outlines go all the way round, but the darkest shades are meant for the top
    // and left; the lines further down replace most of the right and bottom sides with lighter
    // ones.
    canvas.outline(1, 1, w - 2, h - 2, shade(-64));
    canvas.outline(2, 2, w - 4, h - 4, shade(-32));
    canvas.pixel(2, 2, shade(-64));
    canvas.pixel(3, 3, shade(-32));
    cornerPixels(canvas, s.DarkShadowColor);
    canvas.line(w - 3, 1, w - 3, h - 3, shadow);
    canvas.line(1, h - 3, w - 2, h - 3, shadow);
    canvas.pixel(w - 4, h - 4, shadow);
    canvas.line(w - 2, 3, w - 2, h - 2, shade(-16));
    canvas.line(3, h - 2, w - 2, h - 2, shade(-16));
    // Comes after the edge lines so that it overwrites them at the bottom-right corner. The end
    // point is left out, so it colours (w - 2, h - 3) and (w - 3, h - 2).
    canvas.line(w - 2, h - 3, w - 4, h - 1, shade(-32));
    canvas.pixel(2, h - 2, shade(-32));
    canvas.pixel(w - 2, 2, shade(-32));
}

void etchedCaptionFrame(StyleCanvas& canvas)
{
    const ButtonState& s = canvas.state();
    if (s.HasFocus == kFalse || s.ShowFocusRect == kFalse) {
        return;
    }
    // Leaves two pixels left and right of the caption and one above and below, so a caption 30
    // wide at left 10 gets a frame over columns 8 to 41. The frame follows CaptionRect in the
    // pushed look too, because the caption doesn't move there.
    canvas.outline(s.CaptionRect.left - 2, s.CaptionRect.top - 1, s.CaptionWidth + 4,
                   s.CaptionHeight + 2, kEtchedCaptionFrame);
}

} // namespace

void PaintRoundedBevel(StyleCanvas& canvas, FrameLook look)
{
    switch (look) {
    case FrameLook::Up:
        roundedBevelRaised(canvas, canvas.isOver() ? CaptionOver : CaptionUp);
        break;
    case FrameLook::Down:
        roundedBevelDown(canvas);
        break;
    case FrameLook::Disabled:
        roundedBevelRaised(canvas, CaptionDisabledEtched);
        break;
    }
}

void PaintEtched(StyleCanvas& canvas, FrameLook look)
{
    const ButtonState& s = canvas.state();
    const int w = canvas.width();
    const int h = canvas.height();
    const RgbColor shadow = s.ShadowColor;
    switch (look) {
    case FrameLook::Up:
        canvas.fill(1, 1, w - 1, h - 1, canvas.shift(s.FaceColor, 12, false));
        canvas.captionUpOrOver();
        canvas.outline(1, 1, w - 1, h - 1, s.HighlightColor);
        // This outline is the highlight one moved up and left by a pixel, and the pair reads as a
        // groove. It has to come second so that the dark line wins where they cross.
        canvas.outline(0, 0, w - 1, h - 1, canvas.shift(shadow, -26, false));
        // The two outlines cross at these two pixels, which get a lighter shade to soften the
        // crossing.
        canvas.pixel(1, h - 2, canvas.shift(shadow, 26, false));
        canvas.pixel(w - 2, 1, canvas.shift(shadow, 26, false));
        etchedCaptionFrame(canvas);
        break;
    case FrameLook::Down:
        canvas.fill(1, 1, w - 2, h - 2, canvas.shift(shadow, 16, false));
        canvas.outline(0, 0, w - 1, h - 1, canvas.shift(shadow, -26, false));
        // Runs to h, so it includes the bottom-right corner; the bottom line then stops just
        // before it.
        canvas.line(w - 1, 1, w - 1, h, s.HighlightColor);
        canvas.line(1, h - 1, w - 1, h - 1, s.HighlightColor);
        // The pushed caption stays where it is and has no effect copies.
        canvas.captionText(s.TextOverColor, s.CaptionRect);
        etchedCaptionFrame(canvas);
        break;
    case FrameLook::Disabled:
        // There is no fill here, so the disabled caption stands on the face as the caller left it.
        canvas.caption(CaptionDisabledFlat);
        canvas.outline(0, 0, w, h, shadow);
        break;
    }
}

void PaintOval(StyleCanvas& canvas, FrameLook look)
{
    const ButtonState& s = canvas.state();
    switch (look) {
    case FrameLook::Up:
        // Without hover the outline has the fill's colour and disappears; the pointer makes it
        // visible by changing that one colour.
        canvas.ellipse(canvas.isOver() ? s.ShadowColor : s.FaceColor, s.FaceColor);
        canvas.captionUpOrOver();
        break;
    case FrameLook::Down:
        canvas.ellipse(s.DarkShadowColor, canvas.shift(s.FaceColor, -32, false));
        canvas.caption(CaptionDown);
        break;
    case FrameLook::Disabled:
        // The disabled look has no ellipse at all, just the caption on the plain face.
        canvas.caption(CaptionDisabledEtched);
        break;
    }
}

} // namespace button
