/*
 * Draws a button's caption in layers: offset, colour-shifted effect copies first, then the
 * caption's own text, so the text ends up on top. The look picks the colours and whether the text
 * lies at CaptionRect or CaptionRectDown. Each layer passes through DrawCaptionText, which changes
 * the surface's text colour and does not restore it, so later drawing on the same surface has to
 * set its own.
 */
#include "button/content/caption.h"

#include "button/model/colors.h"
#include "platform/surface.h"
#include "platform/text_layout.h"

namespace button {
namespace {

constexpr int kEffectShift = 40;

// The state's SoftBevel halves every shift.
RgbColor shifted(const ButtonState& state, RgbColor color, int amount, bool proportionalBlue)
{
    return ShiftColor(color, amount, proportionalBlue, state.SoftBevel != kFalse);
}

} // namespace

void DrawCaptionText(const ButtonState& state, platform::Surface& surface,
                     const platform::Font& font, platform::Color color, const platform::Rect& rect)
{
    surface.setTextColor(color);
    platform::Rect box = rect;
    platform::drawText(&surface, font, state.Caption, box,
                       platform::TextWordBreak | platform::TextCenter | platform::TextVCenter);
}

// The first copy goes one pixel down and right, the second one pixel up and left with the opposite
// shift. Embossed shifts them by -40 and +40, engraved by +40 and -40; any other effect above
// EffectNone gets only the first, at -40.
void DrawCaptionEffect(const ButtonState& state, platform::Surface& surface,
                       const platform::Font& font, const platform::Rect& rect, RgbColor brightFace)
{
    const int effect = state.SpecialEffect;
    if (effect <= EffectNone) {
        return;
    }
    const int type = state.ButtonType;
    // The hover fill replaces this base only while the button is up, under the pointer and not in
    // the custom scheme.
    RgbColor base = state.FaceColor;
    if (type == StyleRoundedGradient || type == StyleRoundedBevel || type == StyleFramedGradient) {
        base = brightFace;
    } else if (state.LastState == StateUp && state.IsOver != kFalse &&
               state.ColorScheme != SchemeCustom && type == StyleHoverHighlight) {
        base = state.HighlightFillColor;
    }
    const int first = effect == EffectEngraved ? kEffectShift : -kEffectShift;
    DrawCaptionText(state, surface, font, shifted(state, base, first, false),
                    rect.translated(1, 1));
    if (effect == EffectEmbossed || effect == EffectEngraved) {
        DrawCaptionText(state, surface, font, shifted(state, base, -first, false),
                        rect.translated(-1, -1));
    }
}

void DrawCaption(const ButtonState& state, platform::Surface& surface, const platform::Font& font,
                 std::uint8_t look)
{
    DrawCaption(state, surface, font, look, state.BrightFaceColor);
}

void DrawCaption(const ButtonState& state, platform::Surface& surface, const platform::Font& font,
                 std::uint8_t look, RgbColor brightFace)
{
    const platform::Rect& up = state.CaptionRect;
    const platform::Rect& down = state.CaptionRectDown;
    // An unknown look draws at CaptionRect in whatever text colour is set.
    platform::Color color = surface.textColor();
    switch (look) {
    case CaptionUp:
        DrawCaptionEffect(state, surface, font, up, brightFace);
        color = state.TextColor;
        break;
    case CaptionOver:
        DrawCaptionEffect(state, surface, font, up, brightFace);
        color = state.TextOverColor;
        break;
    // The pressed look returns early because its own text belongs at the down rectangle, while the
    // shared draw at the end uses the up one.
    case CaptionDown:
        DrawCaptionEffect(state, surface, font, down, brightFace);
        DrawCaptionText(
            state, surface, font,
            state.ButtonType == StyleRoundedBevel ? state.LightColor : state.TextOverColor, down);
        return;
    case CaptionDisabledEtched:
        // The HighlightColor copy has to come first, since the final draw at the up rectangle must
        // cover it where the two overlap.
        DrawCaptionText(state, surface, font, state.HighlightColor, down);
        color = state.ShadowColor;
        break;
    case CaptionDisabledFlat:
        color = state.ShadowColor;
        break;
    case CaptionDisabledTinted:
        color = shifted(state, state.BrightFaceColor, -104, true);
        break;
    case CaptionDisabledCarved:
        DrawCaptionText(state, surface, font, state.HighlightColor, down);
        color = state.FaceColor;
        break;
    case CaptionDownShadowed:
        DrawCaptionText(state, surface, font, shifted(state, state.ShadowColor, -50, false), down);
        color = state.HighlightColor;
        break;
    default:
        break;
    }
    DrawCaptionText(state, surface, font, color, up);
}

} // namespace button
