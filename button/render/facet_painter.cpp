#include "button/render/facet_painter.h"

#include "button/content/picture_drawing.h"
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
    case kOutlinedDownOnly:
        if (look == FrameLook::Down) {
            PaintOutlinedBevel(canvas, look);
        }
        break;
    default: // style 10 and unknown values: face and picture only
        break;
    }
}

bool hoverFaceSwapped(const ButtonState& s)
{
    return s.IsOver != kFalse && s.ColorScheme == SchemeCustom;
}

// The look and picture state that Enabled and the state byte select.
std::optional<FrameLook> frameLookFor(const ButtonState& s, std::uint8_t state)
{
    if (s.Enabled == kFalse) {
        return FrameLook::Disabled;
    }
    if (state == StateUp) {
        return FrameLook::Up;
    }
    if (state == StateDown) {
        return FrameLook::Down;
    }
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

void paintFaceAndLook(FacetButton& button, std::uint8_t state)
{
    ButtonState& s = button.state();
    StyleCanvas canvas(button);
    canvas.fill(0, 0, s.ClientWidth, s.ClientHeight, s.FaceColor);
    const std::optional<FrameLook> look = frameLookFor(s, state);
    if (!look) {
        return;
    }
    paintStyle(canvas, *look);
    const button::DrawContext context = button.host().drawContext();
    DrawPicture(s, context.surface, context.font, pictureStateFor(*look));
}

} // namespace

void FacetPainter::paint(FacetButton& button, std::uint8_t state)
{
    ButtonState& s = button.state();
    button.host().clear();

    const OleColor backColor = s.BackColor;
    const bool swapped = hoverFaceSwapped(s);
    if (swapped) {
        // The field only: nothing is notified or stored.
        s.BackColor = s.BackOver;
        button.DeriveColors();
    }
    try {
        paintFaceAndLook(button, state);
    } catch (...) {
        // A failed drawing must not leave the hover colour as the stored BackColor.
        if (swapped) {
            s.BackColor = backColor;
            try {
                button.DeriveColors();
            } catch (...) {
            }
        }
        throw;
    }
    if (hoverFaceSwapped(s)) {
        s.BackColor = backColor;
        button.DeriveColors();
    }
}

} // namespace button
