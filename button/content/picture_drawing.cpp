/*
 * Draws a button's picture for the up, down and disabled states as a stack of BlitPicture calls,
 * each painting over the one before. Effect copies and shadows are the picture's own shape filled
 * with one colour at a small offset, so they have to be blitted before the picture that partly
 * hides them. DrawPicture checks for the normal picture once, and the three state helpers
 * dereference it without a check of their own. When the picture sits behind the caption, the
 * caption is redrawn last.
 */
#include "button/content/picture_drawing.h"

#include "button/content/blit_picture.h"
#include "button/content/caption.h"
#include "button/model/colors.h"

#include <stdexcept>

namespace button {
namespace {

constexpr int kEffectShift = 40;

// The state's SoftBevel halves every shift.
RgbColor shifted(const ButtonState& state, RgbColor color, int amount, bool proportionalBlue)
{
    return ShiftColor(color, amount, proportionalBlue, state.SoftBevel != kFalse);
}

// The sum is checked because a picture coordinate may lie at the edge of the int range: INT_MAX
// with offset 1 throws, with offset 0 it passes.
int offsetBy(int coordinate, int offset)
{
    int result = 0;
    if (__builtin_add_overflow(coordinate, offset, &result)) {
        throw std::overflow_error("picture offset out of range");
    }
    return result;
}

// One copy of `picture` at (PictureX + dx, PictureY + dy) in the button's picture size.
void blitAt(const ButtonState& state, platform::Surface& surface, int dx, int dy,
            const platform::Picture& picture, const BlitLook& look)
{
    BlitPicture(surface, state, offsetBy(state.PictureX, dx), offsetBy(state.PictureY, dy),
                state.PictureWidth, state.PictureHeight, picture, state.MaskRgb, look);
}

BlitLook ownPixels()
{
    return {};
}

BlitLook silhouette(RgbColor color, bool darkOnly)
{
    // BlitPicture reads a negative tint as none, so a colour with its top bit set would draw the
    // picture in its own colours.
    return {static_cast<std::int32_t>(color), darkOnly, false, false};
}

void drawUp(const ButtonState& state, platform::Surface& surface)
{
    const platform::Picture& normal = *state.PictureNormal;
    if (state.IsOver == kFalse) {
        DrawPictureEffect(state, surface, 0, normal);
        BlitLook look = ownPixels();
        look.greyscale = state.UseGreyscale != kFalse;
        look.blend = state.ButtonType == StyleHoverHighlight;
        blitAt(state, surface, 0, 0, normal, look);
    } else if (state.ButtonType == StyleHoverHighlight) {
        // The picture rises off its own shadow.
        DrawPictureEffect(state, surface, -1, normal);
        // With PictureX at 10 the shadow lands at 11 and the picture at 9, two pixels apart.
        blitAt(state, surface, 1, 1, normal, silhouette(state.ShadowColor, false));
        blitAt(state, surface, -1, -1, normal, ownPixels());
    } else {
        const platform::Picture& shown = state.PictureOver ? *state.PictureOver : normal;
        DrawPictureEffect(state, surface, 0, shown);
        blitAt(state, surface, 0, 0, shown, ownPixels());
    }
}

void drawDown(const ButtonState& state, platform::Surface& surface)
{
    const int type = state.ButtonType;
    if (state.PictureOver && type != StyleHoverHighlight) {
        // A separate over picture gets no effect copies when pressed; it moves one pixel down and
        // right, except in the etched style, where it stays put.
        const int d = type == StyleEtched ? 0 : 1;
        blitAt(state, surface, d, d, *state.PictureOver, ownPixels());
    } else if (type == StyleEtched || type == StyleHoverHighlight) {
        DrawPictureEffect(state, surface, 0, *state.PictureNormal);
        blitAt(state, surface, 0, 0, *state.PictureNormal, ownPixels());
    } else {
        DrawPictureEffect(state, surface, 1, *state.PictureNormal);
        blitAt(state, surface, 1, 1, *state.PictureNormal, ownPixels());
    }
}

void drawDisabled(const ButtonState& state, platform::Surface& surface)
{
    const platform::Picture& normal = *state.PictureNormal;
    // Except for the grey rounded-gradient look, disabled pictures are dark-only silhouettes:
    // pixels whose channels sum to more than 384 are skipped, so light areas let the surface show
    // through.
    switch (state.ButtonType) {
    case StyleRoundedGradient: {
        BlitLook grey = ownPixels();
        grey.greyscale = true;
        blitAt(state, surface, 1, 1, normal, grey);
        break;
    }
    case StyleEtched:
    case StyleLightBevel:
        blitAt(state, surface, 0, 0, normal, silhouette(state.ShadowColor, true));
        break;
    case StyleHoverHighlight:
        blitAt(state, surface, 0, 0, normal,
               silhouette(shifted(state, state.ShadowColor, 13, false), true));
        break;
    default:
        // Etched: a light copy below right, the shadow on top.
        blitAt(state, surface, 1, 1, normal, silhouette(state.HighlightColor, true));
        blitAt(state, surface, 0, 0, normal, silhouette(state.ShadowColor, true));
        break;
    }
}

} // namespace

void DrawPictureEffect(const ButtonState& state, platform::Surface& surface, int offset,
                       const platform::Picture& picture)
{
    const int effect = state.SpecialEffect;
    if (effect <= EffectNone) {
        return;
    }
    RgbColor base = state.FaceColor;
    if (state.ButtonType == StyleRoundedGradient) {
        base = state.BrightFaceColor;
    } else if (offset == -1 && state.ColorScheme != SchemeCustom) {
        base = state.HighlightFillColor;
    }
    const int first = effect == EffectEngraved ? kEffectShift : -kEffectShift;
    // With offset 0 the copies lie at +1 and -1 around the picture; with 1 at +2 and 0, with -1 at
    // 0 and -2, so they keep their distance from the picture's own copy.
    const int near = offsetBy(1, offset);
    blitAt(state, surface, near, near, picture,
           silhouette(shifted(state, base, first, false), false));
    if (effect == EffectEmbossed || effect == EffectEngraved) {
        const int far = offsetBy(-1, offset);
        blitAt(state, surface, far, far, picture,
               silhouette(shifted(state, base, -first, false), false));
    }
}

void DrawPicture(const ButtonState& state, platform::Surface& surface, const platform::Font& font,
                 std::int32_t pictureState, std::int32_t captionLook)
{
    // Without a normal picture nothing is drawn at all, not even an over picture or the caption.
    if (!state.PictureNormal) {
        return;
    }
    switch (pictureState) {
    case PicStateUp:
        drawUp(state, surface);
        break;
    case PicStateDown:
        drawDown(state, surface);
        break;
    case PicStateDisabled:
        drawDisabled(state, surface);
        break;
    default:
        break;
    }
    if (state.PicturePosition == PicBehindCaption) {
        DrawCaption(state, surface, font, static_cast<std::uint8_t>(captionLook));
    }
}

} // namespace button
