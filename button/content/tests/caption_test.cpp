// Tests that each caption look draws its copies at the right rectangles in
// the right colours and order, and that the effect copies follow their base.
#include "button/content/caption.h"
#include "button/model/colors.h"
#include "platform/surface.h"
#include "platform/testing/test_font.h"

#include <gtest/gtest.h>

#include <array>

namespace button {
namespace {

// None of the expected drawing colours equals this one, so a pixel that still reads kBack was left
// untouched.
constexpr platform::Color kBack = 0x123456;
// Colours hold blue in the high byte and red in the low one, so this is pure red. The tinted cases
// below, where blue differs from red and green, depend on that order.
constexpr platform::Color kTextOver = 0x0000FF;

// Pixels that tell the copies apart. The test font draws each character as a
// 5 x 10 block from the top of its rectangle, so with "Save" at (10, 5):
constexpr platform::Point kUpOnly{10, 5};       // the text at CaptionRect
// "Save" is 4 x 5 = 20 pixels wide and 10 high, so at CaptionRect it covers x 10 to 29 and y 5 to
// 14, and at CaptionRectDown x 11 to 30 and y 6 to 15. Of these two, row 15 belongs to the lower
// one alone.
constexpr platform::Point kDownOnly{15, 15};    // the text at CaptionRectDown (or R + (1, 1))
constexpr platform::Point kBoth{11, 6};         // covered by both: the later copy shows
constexpr platform::Point kUpperLeft{9, 4};     // only the copy at R - (1, 1)
constexpr platform::Point kDownPlusOne{16, 16}; // only the copy at CaptionRectDown + (1, 1)

// CaptionRectDown is CaptionRect moved by (1, 1), and the width and height repeat the rectangle's
// size (34 - 10 = 24, 18 - 5 = 13). The probe points above are worked out from these rectangles
// and this caption, so change them together.
ButtonState classicState()
{
    ButtonState s;
    s.ButtonType = StyleOutlinedBevel;
    s.ColorScheme = SchemeClassic;
    s.Caption = "Save";
    s.CaptionRect = {10, 5, 34, 18};
    s.CaptionRectDown = {11, 6, 35, 19};
    s.CaptionWidth = 24;
    s.CaptionHeight = 13;
    s.FaceColor = 0xC0C0C0;
    s.LightColor = 0xDFDFDF;
    s.HighlightColor = 0xFFFFFF;
    s.ShadowColor = 0x808080;
    s.DarkShadowColor = 0x000000;
    s.TextColor = 0x000000;
    s.TextOverColor = kTextOver;
    s.HighlightFrameColor = 0x800000;
    s.HighlightFillColor = 0xD1ADAD;
    s.BrightFaceColor = 0xF0F0F0;
    s.Enabled = kTrue;
    return s;
}

platform::Color at(const platform::Surface& surface, platform::Point p)
{
    return surface.pixel(p.x, p.y);
}

// Three colours are enough to tell place and order: kBack at one of the first two means no copy
// there, and where both copies lie, the colour is that of the copy drawn last.
struct LookCase {
    const char* name;
    std::int32_t buttonType;
    bool softBevel;
    std::uint8_t look;
    platform::Color upOnly;
    platform::Color downOnly;
    platform::Color both;
};

class CaptionLooks : public testing::TestWithParam<LookCase> {};

TEST_P(CaptionLooks, DrawsItsCopiesInOrder)
{
    const LookCase& c = GetParam();
    ButtonState s = classicState();
    s.ButtonType = c.buttonType;
    s.SoftBevel = toBool16(c.softBevel);
    platform::Surface surface(50, 30, kBack);
    platform::TestFont font;
    DrawCaption(s, surface, font, c.look);
    EXPECT_EQ(at(surface, kUpOnly), c.upOnly);
    EXPECT_EQ(at(surface, kDownOnly), c.downOnly);
    EXPECT_EQ(at(surface, kBoth), c.both);
}

// In the etched case white lies at CaptionRectDown and grey at CaptionRect, and grey in the
// overlap shows that white went first. The soft tint halves the shift to 52: red and green 240 -
// 52 = 188 (0xBC), blue 240 - 240 * 52 / 192 = 175 (0xAF).
INSTANTIATE_TEST_SUITE_P(
    Looks, CaptionLooks,
    testing::Values(
        LookCase{"Up", 1, false, CaptionUp, 0x000000, kBack, 0x000000},
        LookCase{"Over", 1, false, CaptionOver, kTextOver, kBack, kTextOver},
        LookCase{"DownMovesOnePixel", 1, false, CaptionDown, kBack, kTextOver, kTextOver},
        LookCase{"DownOnStyle4IsLight", 4, false, CaptionDown, kBack, 0xDFDFDF, 0xDFDFDF},
        LookCase{"DisabledEtched", 1, false, CaptionDisabledEtched, 0x808080, 0xFFFFFF, 0x808080},
        LookCase{"DisabledFlat", 1, false, CaptionDisabledFlat, 0x808080, kBack, 0x808080},
        // 0xF0F0F0 - 104: red and green 136; blue 240 - 240 * 104 / 192 = 110.
        LookCase{"DisabledTinted", 3, false, CaptionDisabledTinted, 0x6E8888, kBack, 0x6E8888},
        LookCase{"DisabledTintedSoft", 3, true, CaptionDisabledTinted, 0xAFBCBC, kBack, 0xAFBCBC},
        LookCase{"DisabledCarved", 14, false, CaptionDisabledCarved, 0xC0C0C0, 0xFFFFFF, 0xC0C0C0},
        LookCase{"DownShadowed", 14, false, CaptionDownShadowed, 0xFFFFFF, 0x4E4E4E, 0xFFFFFF},
        LookCase{"DownShadowedSoft", 14, true, CaptionDownShadowed, 0xFFFFFF, 0x676767, 0xFFFFFF}),
    [](const testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST(DrawCaption, EmptyCaptionDrawsNothing)
{
    // Counts through the looks as numbers, so it relies on CaptionUp being the lowest and
    // CaptionDownShadowed the highest, with no gaps between.
    for (std::uint8_t look = CaptionUp; look <= CaptionDownShadowed; ++look) {
        ButtonState s = classicState();
        s.Caption = "";
        // Embossing would add copies on two sides, so an empty caption has to suppress them as
        // well as the text.
        s.SpecialEffect = EffectEmbossed;
        platform::Surface surface(50, 30, kBack);
        const platform::Surface before = surface;
        platform::TestFont font;
        DrawCaption(s, surface, font, look);
        for (int y = 0; y < 30; ++y) {
            for (int x = 0; x < 50; ++x) {
                ASSERT_EQ(surface.pixel(x, y), before.pixel(x, y)) << "look " << int(look);
            }
        }
    }
}

struct EffectCase {
    const char* name;
    std::int32_t effect;
    std::uint8_t look;
    bool softBevel;
    platform::Color face;
    platform::Color lowerRight; // copy at R + (1, 1)
    platform::Color upperLeft;  // copy at R - (1, 1)
};

class CaptionEffects : public testing::TestWithParam<EffectCase> {};

TEST_P(CaptionEffects, CopiesAroundTheTextRectangle)
{
    const EffectCase& c = GetParam();
    ButtonState s = classicState();
    s.SpecialEffect = c.effect;
    s.SoftBevel = toBool16(c.softBevel);
    s.FaceColor = c.face;
    platform::Surface surface(50, 30, kBack);
    platform::TestFont font;
    DrawCaption(s, surface, font, c.look);
    // The pushed text lies one pixel further down and right, so the probes move with it: R - (1,
    // 1) is then CaptionRect itself, seen at kUpOnly, and R + (1, 1) shows alone at kDownPlusOne.
    const bool down = c.look == CaptionDown;
    EXPECT_EQ(at(surface, down ? kDownPlusOne : kDownOnly), c.lowerRight);
    EXPECT_EQ(at(surface, down ? kUpOnly : kUpperLeft), c.upperLeft);
    // The text itself lies on top of its copies.
    const platform::Color text = c.look == CaptionUp ? 0x000000 : kTextOver;
    // When there is an upper left copy it covers this point too, so finding the text colour here
    // shows that the text was drawn after it.
    EXPECT_EQ(at(surface, down ? kBoth : kUpOnly), text);
}

// The shift is 40 per channel: 0xC0 - 40 = 0x98 and 0xC0 + 40 = 0xE8; engraving swaps the sides. A
// soft bevel makes it 20, giving 0xAC and 0xD4. On a white face the light copy saturates at 0xFF:
// it is still drawn, as the pixel is not kBack, but it matches the face, while the dark one is
// 0xFF - 40 = 0xD7.
INSTANTIATE_TEST_SUITE_P(
    Effects, CaptionEffects,
    testing::Values(
        EffectCase{"NoneDrawsNoCopy", EffectNone, CaptionUp, false, 0xC0C0C0, kBack, kBack},
        EffectCase{"NegativeDrawsNoCopy", -2, CaptionUp, false, 0xC0C0C0, kBack, kBack},
        EffectCase{"Embossed", EffectEmbossed, CaptionUp, false, 0xC0C0C0, 0x989898, 0xE8E8E8},
        EffectCase{"Engraved", EffectEngraved, CaptionOver, false, 0xC0C0C0, 0xE8E8E8, 0x989898},
        EffectCase{"Shadowed", EffectShadowed, CaptionUp, false, 0xC0C0C0, 0x989898, kBack},
        EffectCase{"AboveThreeIsShadowed", 9, CaptionUp, false, 0xC0C0C0, 0x989898, kBack},
        EffectCase{"SoftBevelHalvesTheShifts", EffectEmbossed, CaptionUp, true, 0xC0C0C0, 0xACACAC,
                   0xD4D4D4},
        EffectCase{"WhiteBaseEngravedKeepsOnlyTheDarkCopy", EffectEngraved, CaptionUp, false,
                   0xFFFFFF, 0xFFFFFF, 0xD7D7D7},
        EffectCase{"PushedCopiesSurroundCaptionRectDown", EffectEmbossed, CaptionDown, false,
                   0xC0C0C0, 0x989898, 0xE8E8E8}),
    [](const testing::TestParamInfo<EffectCase>& info) { return info.param.name; });

TEST(DrawCaption, DisabledLooksDrawNoEffectCopies)
{
    for (std::uint8_t look : {CaptionDisabledEtched, CaptionDisabledFlat, CaptionDisabledTinted,
                              CaptionDisabledCarved, CaptionDownShadowed}) {
        ButtonState s = classicState();
        s.SpecialEffect = EffectEmbossed;
        platform::Surface surface(50, 30, kBack);
        platform::TestFont font;
        DrawCaption(s, surface, font, look);
        // Both points lie outside the copies that these looks draw for themselves at CaptionRect
        // and CaptionRectDown, so a change here points to an effect copy. kDownOnly would not do:
        // the etched look puts its own white copy there.
        EXPECT_EQ(at(surface, kUpperLeft), kBack) << "look " << int(look);
        EXPECT_EQ(at(surface, kDownPlusOne), kBack) << "look " << int(look);
    }
}

struct BaseCase {
    const char* name;
    std::int32_t buttonType;
    std::int32_t scheme;
    Bool16 isOver;
    std::uint8_t lastState;
    platform::Color base; // the shadowed copy is base - 40
};

class CaptionEffectBase : public testing::TestWithParam<BaseCase> {};

TEST_P(CaptionEffectBase, ShadowTakesTheFaceBehindTheText)
{
    const BaseCase& c = GetParam();
    ButtonState s = classicState();
    s.ButtonType = c.buttonType;
    s.ColorScheme = c.scheme;
    s.IsOver = c.isOver;
    s.LastState = c.lastState;
    s.SpecialEffect = EffectShadowed;
    // Three different faces, so the shadow's colour tells which one was taken as the base.
    s.FaceColor = 0xC0C0C0;
    s.BrightFaceColor = 0xF0F0F0;
    s.HighlightFillColor = 0xD1ADAD;
    platform::Surface surface(50, 30, kBack);
    platform::TestFont font;
    DrawCaptionEffect(s, surface, font, s.CaptionRect, s.BrightFaceColor);
    EXPECT_EQ(at(surface, kDownOnly), ShiftColor(c.base, -40, false, false));
}

// The hover fill is the base for style 9 only while the pointer is over it, the last state is up
// and the scheme is not custom; the three style 9 cases after the first each break one of these
// conditions.
INSTANTIATE_TEST_SUITE_P(
    Bases, CaptionEffectBase,
    testing::Values(BaseCase{"Style3Bright", 3, SchemeClassic, kFalse, StateUp, 0xF0F0F0},
                    BaseCase{"Style4Bright", 4, SchemeClassic, kFalse, StateUp, 0xF0F0F0},
                    BaseCase{"Style14Bright", 14, SchemeClassic, kFalse, StateUp, 0xF0F0F0},
                    BaseCase{"Style9HoveredUpFill", 9, SchemeClassic, kTrue, StateUp, 0xD1ADAD},
                    BaseCase{"Style9HoveredCustomFace", 9, SchemeCustom, kTrue, StateUp, 0xC0C0C0},
                    BaseCase{"Style9HoveredDownFace", 9, SchemeClassic, kTrue, StateDown, 0xC0C0C0},
                    BaseCase{"Style9AwayFace", 9, SchemeClassic, kFalse, StateUp, 0xC0C0C0},
                    BaseCase{"OtherStyleFace", 1, SchemeClassic, kTrue, StateUp, 0xC0C0C0}),
    [](const testing::TestParamInfo<BaseCase>& info) { return info.param.name; });

} // namespace
} // namespace button
