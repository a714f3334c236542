/*
 * Defines the one plain record that the button's property, colour, layout and drawing code pass
 * around, and the number codes its fields hold. Property fields are set by setters or loaded from
 * the store; derived fields such as the RGB colours, caption rectangles and picture size are
 * computed from them and stay as they were until the matching derivation runs again.
 */
#pragma once

#include "platform/color.h"
#include "platform/geometry.h"
#include "platform/picture.h"

#include <cstdint>
#include <string>

namespace button {

// 16-bit stored booleans: true is -1, false is 0.
using Bool16 = std::int16_t;
constexpr Bool16 kTrue = -1;
constexpr Bool16 kFalse = 0;
// Stores true as -1, with all sixteen bits set; a plain conversion from bool would give 1, which
// does not compare equal to kTrue.
constexpr Bool16 toBool16(bool b)
{
    return b ? kTrue : kFalse;
}

using OleColor = std::uint32_t; // RGB, or a system-colour reference with the top bit set
using RgbColor = platform::Color;

enum ButtonStyle : std::int32_t {
    StyleOutlinedBevel = 1,
    StyleDoubleBevel = 2,
    StyleRoundedGradient = 3,
    StyleRoundedBevel = 4,
    StyleEtched = 5,
    StyleLightBevel = 6,
    StyleThinRaised = 7,
    StyleHoverThin = 8,
    StyleHoverHighlight = 9,
    StylePictureOnly = 10,
    StyleTransparent = 11,
    StyleHoverBevel = 12,
    StyleOval = 13,
    StyleFramedGradient = 14,
};

enum ColorSchemeValue : std::int32_t {
    SchemeSystem = 1,
    SchemeCustom = 2,
    SchemeClassic = 3,
    SchemeParent = 4,
};

enum PicturePositionValue : std::int32_t {
    PicLeftOfCaption = 0,
    PicRightOfCaption = 1,
    PicAboveCaption = 2,
    PicBelowCaption = 3,
    PicBehindCaption = 4,
};

enum SpecialEffectValue : std::int32_t {
    EffectNone = 0,
    EffectEmbossed = 1,
    EffectEngraved = 2,
    EffectShadowed = 3,
};

// Down is 2 here but 1 in PictureState, so the two sets of values cannot stand in for each other.
// Redraw compares these with LastState.
enum RedrawState : std::uint8_t {
    StateUp = 0,
    StateDown = 2,
};

enum PictureState : std::int32_t {
    PicStateUp = 0,
    PicStateDown = 1,
    PicStateDisabled = 2,
};

enum CaptionLook : std::uint8_t {
    CaptionUp = 0,
    CaptionOver = 1,
    CaptionDown = 2,
    CaptionDisabledEtched = 3,
    CaptionDisabledFlat = 4,
    CaptionDisabledTinted = 5,
    CaptionDisabledCarved = 6,
    CaptionDownShadowed = 7,
};

// Every field of one button, in the order the record holds them. The model
// and input layers write it; the drawing layers read it.
struct ButtonState {
    // Zero names no style and no scheme; DeriveColors treats scheme 0 like SchemeSystem.
    std::int32_t ButtonType = 0;
    std::int32_t ColorScheme = 0;
    std::int32_t PicturePosition = 0;
    std::int32_t SpecialEffect = 0;
    std::int32_t ClientHeight = 0;
    std::int32_t ClientWidth = 0;
    // The five OLE colours may be system-colour references, so they go through ToRgb before use as
    // RGB, as MaskColor does to give MaskRgb.
    OleColor BackColor = 0;
    OleColor BackOver = 0;
    OleColor ForeColor = 0;
    OleColor ForeOver = 0;
    OleColor MaskColor = 0;
    RgbColor HighlightFrameColor = 0;
    RgbColor HighlightFillColor = 0;
    Bool16 UseMaskColor = kFalse;
    Bool16 UseGreyscale = kFalse;
    Bool16 HandPointer = kFalse;
    platform::PictureRef PictureNormal;
    platform::PictureRef PictureOver;
    std::uint32_t BackgroundDC = 0;     // handle of the style-11 background surface, 0 = none
    std::uint32_t BackgroundBitmap = 0; // handle of its bitmap
    std::uint32_t PriorBitmap = 0;
    std::string Caption;
    platform::Rect CaptionRect;
    platform::Rect CaptionRectDown;
    platform::Rect FocusRect;
    std::int32_t CaptionWidth = 0;
    std::int32_t CaptionHeight = 0;
    std::int32_t PictureX = 0;
    std::int32_t PictureY = 0;
    std::int32_t PictureWidth = 0;
    std::int32_t PictureHeight = 0;
    std::uint32_t ShapeRegion = 0; // handle; the region itself belongs to the host window
    std::uint8_t LastMouseButton = 0;
    std::uint8_t LastKeyCode = 0;
    Bool16 Enabled = kFalse;
    Bool16 SoftBevel = kFalse;
    Bool16 HasFocus = kFalse;
    Bool16 ShowFocusRect = kFalse;
    RgbColor FaceColor = 0;
    RgbColor LightColor = 0;
    RgbColor HighlightColor = 0;
    RgbColor ShadowColor = 0;
    RgbColor DarkShadowColor = 0;
    RgbColor TextColor = 0;
    RgbColor TextOverColor = 0;
    RgbColor FaceOverColor = 0;
    RgbColor MaskRgb = 0;
    RgbColor BrightFaceColor = 0;
    std::uint8_t LastState = StateUp;
    std::string LastCaption;
    Bool16 RefreshEnabled = kFalse;
    Bool16 IsOver = kFalse;
    // Set while CaptureBackground shrinks the window to height 0, so that a Resize arriving
    // meanwhile does not overwrite ClientHeight, from which the height is restored.
    Bool16 ResizeSuppressed = kFalse;
    std::int32_t CaptionState = 0;
    Bool16 CheckBoxBehaviour = kFalse;
    Bool16 Value = kFalse;

    friend bool operator==(const ButtonState&, const ButtonState&) = default;
};

} // namespace button
