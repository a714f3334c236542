/*
 * Draws a whole button in one fixed order: cleared surface, face fill, the style's own frame and
 * caption, then the picture on top. paint() takes the record from the button and hands it to
 * draw(), which picks the record to draw from, either the button's own or a hovered copy with
 * other colours. paintFaceAndLook() then turns Enabled and the state byte into one look, and
 * paintStyle() sends that look to the painter for ButtonType. The caption's look travels by
 * reference through all these steps and is written back to the record at the end.
 */
#include "button/render/facet_painter.h"

#include "button/content/picture_drawing.h"
#include "button/model/button_host.h"
#include "button/model/colors.h"
#include "button/model/facet_button.h"
#include "button/render/bevel_styles.h"
#include "button/render/flat_styles.h"
#include "button/render/gradient_styles.h"
#include "button/render/shaped_styles.h"
#include "button/render/style_canvas.h"

#include <optional>

namespace button {
namespace {

// Value 15 is no style of its own: its pushed look is style 1's, nothing else.
constexpr std::int32_t kOutlinedDownOnly = 15;

void paintStyle(StyleCanvas& canvas, FrameLook look)
{
    switch (canvas.state().ButtonType) {
    case StyleOutlinedBevel:
        PaintOutlinedBevel(canvas, look);
        break;
    case StyleDoubleBevel:
        PaintDoubleBevel(canvas, look);
        break;
    case StyleRoundedGradient:
        PaintRoundedGradient(canvas, look);
        break;
    case StyleRoundedBevel:
        PaintRoundedBevel(canvas, look);
        break;
    case StyleEtched:
        PaintEtched(canvas, look);
        break;
    case StyleLightBevel:
        PaintLightBevel(canvas, look);
        break;
    case StyleThinRaised:
    case StyleHoverThin:
    case StyleHoverBevel:
        PaintThinBevel(canvas, look);
        break;
    case StyleHoverHighlight:
        PaintHoverHighlight(canvas, look);
        break;
    case StyleTransparent:
        PaintTransparent(canvas, look);
        break;
    case StyleOval:
        PaintOval(canvas, look);
        break;
    case StyleFramedGradient:
        PaintFramedGradient(canvas, look);
        break;
    // Up and Disabled get nothing from a style painter here, so the button shows just its face and
    // picture.
    case kOutlinedDownOnly:
        if (look == FrameLook::Down) {
            PaintOutlinedBevel(canvas, look);
        }
        break;
    default: // style 10 and unknown values: face and picture only
        break;
    }
}

// Both conditions are needed: in the other colour schemes a hovered button keeps its face, and the
// style painters alone show the hover.
bool hoverFaceSwapped(const ButtonState& s)
{
    return s.IsOver != kFalse && s.ColorScheme == SchemeCustom;
}

// The look and picture state that Enabled and the state byte select.
std::optional<FrameLook> frameLookFor(const ButtonState& s, std::uint8_t state)
{
    // Enabled is tested first, so a disabled button looks disabled even when the state byte says
    // Down.
    if (s.Enabled == kFalse) {
        return FrameLook::Disabled;
    }
    if (state == StateUp) {
        return FrameLook::Up;
    }
    if (state == StateDown) {
        return FrameLook::Down;
    }
    // An enabled button with any other state byte has no look, and the caller stops after the face
    // fill, with no frame, caption or picture.
    return std::nullopt;
}

std::int32_t pictureStateFor(FrameLook look)
{
    switch (look) {
    case FrameLook::Up:
        return PicStateUp;
    case FrameLook::Down:
        return PicStateDown;
    case FrameLook::Disabled:
        return PicStateDisabled;
    }
    return PicStateUp;
}

void paintFaceAndLook(const ButtonState& s, std::uint8_t state, ButtonHost& host,
                      const platform::Surface* background, std::int32_t& captionLook)
{
    StyleCanvas canvas(s, host, background, captionLook);
    // The face is filled before the look is known, so styles that paint just part of the client,
    // or nothing at all, still stand on a clean face.
    canvas.fill(0, 0, s.ClientWidth, s.ClientHeight, s.FaceColor);
    const std::optional<FrameLook> look = frameLookFor(s, state);
    if (!look) {
        return;
    }
    paintStyle(canvas, *look);
    const DrawContext context = host.drawContext();
    // The picture comes after the style because the style painters fill areas that would cover it.
    DrawPicture(s, context.surface, context.font, pictureStateFor(*look), captionLook);
}

} // namespace

void FacetPainter::draw(const ButtonState& s, std::uint8_t state, ButtonHost& host,
                        const platform::Surface* background, std::int32_t& captionLook)
{
    host.clear();
    if (!hoverFaceSwapped(s)) {
        paintFaceAndLook(s, state, host, background, captionLook);
        return;
    }
    // The hovered face in the custom scheme is the record with BackOver as its
    // back colour, its colours derived from that.
    ButtonState hovered = s;
    // The change is made on a copy, so the button's own BackColor and derived colours are intact
    // once the pointer leaves.
    hovered.BackColor = s.BackOver;
    DeriveColors(hovered, host);
    paintFaceAndLook(hovered, state, host, background, captionLook);
}

void FacetPainter::paint(FacetButton& button, std::uint8_t state)
{
    ButtonState& s = button.state();
    // draw() sees the record as const and reports the look through this separate variable, so the
    // record stays unchanged while it is being drawn.
    std::int32_t captionLook = s.CaptionState;
    try {
        draw(s, state, button.host(), button.backgroundSurface(), captionLook);
    } catch (...) {
        // A drawing that fails halfway may already have changed the caption's look, so it is kept
        // before the exception goes on to the caller.
        s.CaptionState = captionLook;
        throw;
    }
    s.CaptionState = captionLook;
}

} // namespace button
