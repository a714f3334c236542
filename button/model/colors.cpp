/*
 * Turns a button's colour settings into RGB values for drawing. DeriveColors picks the base
 * colours by scheme, from the record, from fixed values or from the host, and two of the schemes
 * then shift the face colour to get the bevel edges. The mask colour and bright face are computed
 * last for every scheme, since the bright face depends on the face chosen before. Results go
 * straight into the record, so a host exception midway leaves the earlier ones changed.
 */
#include "button/model/colors.h"

#include "button/model/button_host.h"

#include <algorithm>
#include <cstdint>

namespace button {
namespace {

constexpr OleColor kSystemColorFlag = 0x80000000u;

// Red sits in the low byte and blue in the third. Nothing is masked, so each channel must already
// be within 0..255; a red of 256 would add 1 to green.
RgbColor combine(int red, int green, int blue)
{
    return static_cast<RgbColor>(red + 256 * green + 65536 * blue);
}

// A colour the host cannot supply becomes black. Exceptions pass through, unlike in ToRgb.
RgbColor systemColor(button::ButtonHost& host, SystemColor index)
{
    return host.systemColor(index).value_or(0);
}

// The four edge colours that schemes 2 and 4 shift from the face.
void deriveEdges(ButtonState& s)
{
    const bool soft = s.SoftBevel != kFalse;
    s.ShadowColor = ShiftColor(s.FaceColor, -64, false, soft);
    s.LightColor = ShiftColor(s.FaceColor, 31, false, soft);
    s.HighlightColor = ShiftColor(s.FaceColor, 47, false, soft);
    s.DarkShadowColor = ShiftColor(s.FaceColor, -192, false, soft);
}

} // namespace

RgbColor ToRgb(OleColor color, button::ButtonHost& host)
{
    if ((color & kSystemColorFlag) != 0) {
        // Only the low byte may carry an index: 0x8000000F asks for system colour 15, while
        // 0x80000100 is rejected.
        if ((color & 0x7FFFFF00u) != 0) {
            return 0;
        }
        try {
            return host.systemColor(static_cast<SystemColor>(color & 0xFF)).value_or(0);
        } catch (...) {
            return 0;
        }
    }
    // Palette-relative forms (high byte 1 or 2) have no palette to go by.
    return (color >> 24) == 0 ? color : 0;
}

RgbColor ShiftColor(RgbColor color, int amount, bool proportionalBlue, bool softBevel)
{
    // Halving drops the fraction toward zero, so 31 becomes 15. For a face of 0xC0C0C0, a shift of
    // -64 gives 0x808080, or 0xA0A0A0 when soft.
    if (softBevel) {
        amount /= 2;
    }
    const auto value = static_cast<std::int64_t>(color);
    int red = static_cast<int>(value & 255);
    int green = static_cast<int>((value / 256) % 256);
    int blue = static_cast<int>((value / 65536) % 256);
    // With amount 48 a blue of 96 gains 96 * 48 / 192 = 24, where the plain shift would add 48.
    blue = proportionalBlue ? blue + (blue * amount) / 192 : blue + amount;
    green += amount;
    red += amount;
    if (amount > 0) {
        red = std::min(red, 255);
        green = std::min(green, 255);
        blue = std::min(blue, 255);
    } else if (amount < 0) {
        red = std::max(red, 0);
        green = std::max(green, 0);
        blue = std::max(blue, 0);
    }
    return combine(red, green, blue);
}

RgbColor BlendToWhite(RgbColor color, int amount)
{
    // With amount 176, k is 79: channel 0 becomes 176, 128 becomes 176 + 39 = 215 and 255 stays
    // 255.
    const int k = 255 - amount;
    auto blend = [&](int c) { return std::min(amount + (k * c) / 255, 255); };
    return combine(blend(platform::redOf(color)), blend(platform::greenOf(color)),
                   blend(platform::blueOf(color)));
}

void DeriveColors(ButtonState& s, button::ButtonHost& host)
{
    switch (s.ColorScheme) {
    case SchemeCustom:
        s.FaceColor = ToRgb(s.BackColor, host);
        s.FaceOverColor = ToRgb(s.BackOver, host);
        s.TextColor = ToRgb(s.ForeColor, host);
        s.TextOverColor = ToRgb(s.ForeOver, host);
        deriveEdges(s);
        s.HighlightFrameColor = ShiftColor(s.FaceColor, -128, false, s.SoftBevel != kFalse);
        s.HighlightFillColor = s.FaceColor;
        break;
    case SchemeClassic:
        s.FaceColor = 0xC0C0C0;
        s.FaceOverColor = 0xC0C0C0;
        s.LightColor = 0xDFDFDF;
        s.HighlightColor = 0xFFFFFF;
        s.ShadowColor = 0x808080;
        s.DarkShadowColor = 0x000000;
        s.TextColor = 0x000000;
        s.TextOverColor = 0x000000;
        s.HighlightFrameColor = 0x800000;
        s.HighlightFillColor = 0xD1ADAD;
        break;
    case SchemeParent: {
        host.windowHandle();
        const RgbColor back = host.parentBackgroundColor();
        s.FaceColor = back;
        s.FaceOverColor = back;
        host.windowHandle();
        const RgbColor text = host.parentTextColor();
        s.TextColor = text;
        s.TextOverColor = text;
        deriveEdges(s);
        s.HighlightFrameColor = systemColor(host, SystemColor::Highlight);
        s.HighlightFillColor = BlendToWhite(s.HighlightFrameColor, 176);
        break;
    }
    // SchemeSystem lands here, and so does any value without a case, such as the initial 0.
    default:
        s.FaceColor = systemColor(host, SystemColor::ButtonFace);
        s.FaceOverColor = s.FaceColor;
        s.ShadowColor = systemColor(host, SystemColor::ButtonShadow);
        s.LightColor = systemColor(host, SystemColor::Light3D);
        s.DarkShadowColor = systemColor(host, SystemColor::DarkShadow3D);
        s.HighlightColor = systemColor(host, SystemColor::ButtonHighlight);
        s.TextColor = systemColor(host, SystemColor::ButtonText);
        s.TextOverColor = s.TextColor;
        s.HighlightFrameColor = systemColor(host, SystemColor::Highlight);
        s.HighlightFillColor = BlendToWhite(s.HighlightFrameColor, 176);
        break;
    }
    s.MaskRgb = ToRgb(s.MaskColor, host);
    s.BrightFaceColor =
        ShiftColor(s.FaceColor, 48, s.ButtonType == StyleRoundedGradient, s.SoftBevel != kFalse);
}

} // namespace button
