// Tests that DrawPicture picks the picture, the offset and the look for each
// state and style, and that the effect copies lie under the picture.
#include "button/content/picture_drawing.h"
#include "button/model/colors.h"
#include "platform/surface.h"
#include "platform/testing/test_font.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace button {
namespace {

constexpr platform::Color kBack = 0x123456;
constexpr platform::Color kDark = 0x203040;  // red + green + blue = 144
constexpr platform::Color kLight = 0xF0F0F0; // sum 720: left out by dark-only silhouettes
constexpr platform::Color kOverDark = 0x0000C0;
constexpr platform::Color kOverLight = 0x00C000;
// Leaves room around the picture for its copies, which reach from (-1, -1) to (3, 2) relative to
// this point.
constexpr int kX = 6;
constexpr int kY = 5;

// A 2 x 1 picture: a dark pixel, then a light one.
platform::PictureRef twoPixels(platform::Color dark, platform::Color light)
{
    auto p = std::make_shared<platform::Picture>();
    p->width = 2;
    p->height = 1;
    p->pixels = {dark, light};
    return p;
}

// None of the test pictures contains the mask colour 0xC0C0C0, so no pixel drops out as
// transparent; a picture pixel missing from the result comes from the look. PictureOver is not set
// here, and a case that needs it adds it.
ButtonState pictureState(std::int32_t buttonType)
{
    ButtonState s;
    s.ButtonType = buttonType;
    s.ColorScheme = SchemeClassic;
    s.Enabled = kTrue;
    s.FaceColor = 0xC0C0C0;
    s.LightColor = 0xDFDFDF;
    s.HighlightColor = 0xFFFFFF;
    s.ShadowColor = 0x808080;
    s.DarkShadowColor = 0x000000;
    s.HighlightFillColor = 0xD1ADAD;
    s.BrightFaceColor = 0xF0F0F0;
    s.MaskColor = 0xC0C0C0;
    s.MaskRgb = 0xC0C0C0;
    s.UseMaskColor = kTrue;
    s.PictureNormal = twoPixels(kDark, kLight);
    s.PictureWidth = 2;
    s.PictureHeight = 1;
    s.PictureX = kX;
    s.PictureY = kY;
    return s;
}

// An expected kBack says that nothing was drawn at that place.
struct Expect {
    int dx; // relative to (PictureX, PictureY)
    int dy;
    platform::Color color;
};

// Just the places listed in pixels are checked, so a case has to name the empty ones that matter
// as well, such as the old position of a picture that moved.
struct DrawCase {
    const char* name;
    std::int32_t buttonType;
    std::int32_t pictureState;
    Bool16 isOver;
    Bool16 useGreyscale;
    bool withOver;
    std::vector<Expect> pixels;
};

class DrawPictureLooks : public testing::TestWithParam<DrawCase> {};

TEST_P(DrawPictureLooks, DrawsThePictureWhereAndHowItsStateSays)
{
    const DrawCase& c = GetParam();
    ButtonState s = pictureState(c.buttonType);
    s.IsOver = c.isOver;
    s.UseGreyscale = c.useGreyscale;
    // Without this, hover and push have to fall back on PictureNormal.
    if (c.withOver) {
        s.PictureOver = twoPixels(kOverDark, kOverLight);
    }
    platform::Surface surface(20, 12, kBack);
    platform::TestFont font;
    DrawPicture(s, surface, font, c.pictureState, s.CaptionState);
    for (const Expect& e : c.pixels) {
        EXPECT_EQ(surface.pixel(kX + e.dx, kY + e.dy), e.color)
            << "at (" << e.dx << ", " << e.dy << ")";
    }
}

// The disabled silhouettes of styles 1, 6 and 9 leave out the light pixel, which is why (1, 0)
// stays kBack in them. Style 3 instead turns both pixels grey and moves them; the light one is
// grey already and keeps 0xF0. Style 9 on hover puts the picture at (-1, -1) and a full shadow at
// (1, 1), so (0, 0) between them stays empty. Its disabled shadow is ShadowColor raised by 13 per
// channel: 0x80 + 13 = 0x8D.
INSTANTIATE_TEST_SUITE_P(
    States, DrawPictureLooks,
    testing::Values(
        DrawCase{"UpOwnPixels",
                 1,
                 PicStateUp,
                 kFalse,
                 kFalse,
                 true,
                 {{0, 0, kDark}, {1, 0, kLight}, {-1, 0, kBack}, {2, 0, kBack}}},
        DrawCase{"UpHoverShowsPictureOver",
                 1,
                 PicStateUp,
                 kTrue,
                 kFalse,
                 true,
                 {{0, 0, kOverDark}, {1, 0, kOverLight}}},
        DrawCase{"UpHoverWithoutOverIsNeverGrey",
                 1,
                 PicStateUp,
                 kTrue,
                 kTrue,
                 false,
                 {{0, 0, kDark}, {1, 0, kLight}}},
        DrawCase{
            "Style9HoverRisesOffItsShadow",
            9,
            PicStateUp,
            kTrue,
            kFalse,
            true,
            {{-1, -1, kDark}, {0, -1, kLight}, {1, 1, 0x808080}, {2, 1, 0x808080}, {0, 0, kBack}}},
        DrawCase{"DownMovesOnePixel",
                 1,
                 PicStateDown,
                 kFalse,
                 kFalse,
                 false,
                 {{0, 0, kBack}, {1, 1, kDark}, {2, 1, kLight}}},
        DrawCase{"DownShowsPictureOverMoved",
                 1,
                 PicStateDown,
                 kFalse,
                 kFalse,
                 true,
                 {{1, 1, kOverDark}, {2, 1, kOverLight}}},
        DrawCase{"Style5DownPictureOverStays",
                 5,
                 PicStateDown,
                 kFalse,
                 kFalse,
                 true,
                 {{0, 0, kOverDark}, {1, 0, kOverLight}, {1, 1, kBack}}},
        DrawCase{"Style9DownIgnoresPictureOverAndStays",
                 9,
                 PicStateDown,
                 kFalse,
                 kFalse,
                 true,
                 {{0, 0, kDark}, {1, 0, kLight}}},
        DrawCase{"Style5DownStays",
                 5,
                 PicStateDown,
                 kFalse,
                 kFalse,
                 false,
                 {{0, 0, kDark}, {1, 0, kLight}}},
        DrawCase{"DisabledIsEtched",
                 1,
                 PicStateDisabled,
                 kFalse,
                 kFalse,
                 false,
                 {{0, 0, 0x808080}, {1, 0, kBack}, {1, 1, 0xFFFFFF}, {2, 1, kBack}}},
        DrawCase{"Style3DisabledIsGreyMoved",
                 3,
                 PicStateDisabled,
                 kFalse,
                 kFalse,
                 false,
                 {{0, 0, kBack}, {1, 1, 0x333333}, {2, 1, 0xF0F0F0}}},
        DrawCase{"Style6DisabledIsShadowOnly",
                 6,
                 PicStateDisabled,
                 kFalse,
                 kFalse,
                 false,
                 {{0, 0, 0x808080}, {1, 0, kBack}, {1, 1, kBack}}},
        DrawCase{"Style9DisabledIsLighterShadow",
                 9,
                 PicStateDisabled,
                 kFalse,
                 kFalse,
                 false,
                 {{0, 0, 0x8D8D8D}, {1, 0, kBack}}},
        DrawCase{"DisabledIgnoresGreyscale",
                 1,
                 PicStateDisabled,
                 kFalse,
                 kTrue,
                 false,
                 {{0, 0, 0x808080}}},
        DrawCase{"UnknownStateDrawsNothing", 1, 7, kFalse, kFalse, false, {{0, 0, kBack}}}),
    [](const testing::TestParamInfo<DrawCase>& info) { return info.param.name; });

TEST(DrawPicture, GreyWhileAwayAndColouredOnHover)
{
    ButtonState s = pictureState(StyleOutlinedBevel);
    s.UseGreyscale = kTrue;
    platform::TestFont font;
    // Grey is expected as long as IsOver is false. The weights are 0.3, 0.59 and 0.11 for red,
    // green and blue; the red part is rounded first and then the sum again, 50.84 to 51, which is
    // 0x33.
    platform::Surface away(20, 12, kBack);
    DrawPicture(s, away, font, PicStateUp, s.CaptionState);
    // Dark pixel (64, 48, 32) gives N(19.2) = 19, then N(28.32 + 19 + 3.52) = 51.
    EXPECT_EQ(away.pixel(kX, kY), 0x333333u);
    // Nothing but IsOver changes, and the second surface is fresh, so the coloured pixel cannot be
    // a remnant of the first draw.
    s.IsOver = kTrue;
    platform::Surface over(20, 12, kBack);
    DrawPicture(s, over, font, PicStateUp, s.CaptionState);
    EXPECT_EQ(over.pixel(kX, kY), kDark);
}

TEST(DrawPicture, Style9AwayBlendsTwoThirdsWithTheFace)
{
    ButtonState s = pictureState(StyleHoverHighlight);
    platform::TestFont font;
    // Filled with FaceColor, so the one third that is not picture is 0xC0 in each channel. For
    // blue the sum is 64 + 192 = 256, and 256 / 3 = 85.33 is cut to 85.
    platform::Surface surface(20, 12, 0xC0C0C0);
    DrawPicture(s, surface, font, PicStateUp, s.CaptionState);
    // (2 * 0x40 + 0xC0) / 3 = 106, (2 * 0x30 + 0xC0) / 3 = 96, (2 * 0x20 + 0xC0) / 3 = 85.
    EXPECT_EQ(surface.pixel(kX, kY), platform::rgb(106, 96, 85));
}

TEST(DrawPicture, NothingWithoutPictureNormalEvenWithPictureOver)
{
    ButtonState s = pictureState(StyleOutlinedBevel);
    // The lines below set up what could still lead to drawing: a hover picture, the pointer over
    // the button, and a caption that would be redrawn on top. The missing PictureNormal must win
    // over them, so the caption redraw is skipped too.
    s.PictureNormal = nullptr;
    s.PictureOver = twoPixels(kOverDark, kOverLight);
    s.IsOver = kTrue;
    s.PicturePosition = PicBehindCaption;
    s.Caption = "Save";
    s.CaptionRect = {0, 0, 24, 13};
    s.CaptionState = CaptionUp;
    platform::TestFont font;
    platform::Surface surface(30, 14, kBack);
    DrawPicture(s, surface, font, PicStateUp, s.CaptionState);
    for (int y = 0; y < 14; ++y) {
        for (int x = 0; x < 30; ++x) {
            ASSERT_EQ(surface.pixel(x, y), kBack);
        }
    }
}

TEST(DrawPicture, BehindTheCaptionRedrawsTheCaptionOnTopInItsLastLook)
{
    ButtonState s = pictureState(StyleOutlinedBevel);
    s.PicturePosition = PicBehindCaption;
    // One character is a 5 x 10 block from (kX, kY), which covers both picture pixels. They would
    // read kDark and kLight if the caption were drawn first or not at all.
    s.Caption = "S";
    s.CaptionRect = {kX, kY, kX + 6, kY + 13};
    s.CaptionRectDown = s.CaptionRect.translated(1, 1);
    // The picture is drawn as up while the caption was last drawn disabled, so ShadowColor at the
    // end shows that the look comes from the argument and is not derived from the picture state.
    s.CaptionState = CaptionDisabledFlat;
    platform::TestFont font;
    platform::Surface surface(20, 20, kBack);
    DrawPicture(s, surface, font, PicStateUp, s.CaptionState);
    EXPECT_EQ(surface.pixel(kX, kY), s.ShadowColor);
    EXPECT_EQ(surface.pixel(kX + 1, kY), s.ShadowColor);
    // The redraw repeats the recorded look and must not replace it.
    EXPECT_EQ(s.CaptionState, CaptionDisabledFlat);
}

struct EffectCase {
    const char* name;
    std::int32_t buttonType;
    // Matters for style 9 on hover, where a custom scheme takes FaceColor as the base instead of
    // the highlight fill.
    std::int32_t scheme;
    std::int32_t effect;
    std::int32_t pictureState;
    Bool16 isOver;
    bool withOver;
    std::vector<Expect> pixels;
};

class PictureEffects : public testing::TestWithParam<EffectCase> {};

TEST_P(PictureEffects, SilhouettesUnderThePicture)
{
    // With a picture one pixel high, the copies lie in rows above and below it and do not overlap
    // it, so each place read shows a single layer.
    const EffectCase& c = GetParam();
    ButtonState s = pictureState(c.buttonType);
    s.ColorScheme = c.scheme;
    s.SpecialEffect = c.effect;
    s.IsOver = c.isOver;
    if (c.withOver) {
        s.PictureOver = twoPixels(kOverDark, kOverLight);
    }
    platform::TestFont font;
    platform::Surface surface(20, 12, kBack);
    DrawPicture(s, surface, font, c.pictureState, s.CaptionState);
    for (const Expect& e : c.pixels) {
        EXPECT_EQ(surface.pixel(kX + e.dx, kY + e.dy), e.color)
            << "at (" << e.dx << ", " << e.dy << ")";
    }
}

// A copy's place counts from where the picture itself ends up. Pushed, the picture is at (1, 1)
// and its shadow at (2, 2), covering (2, 2) and (3, 2). In style 9 on hover the picture is at (-1,
// -1), so the shadow starts at (0, 0). The colours are the base shifted by 40: 0xC0 gives 0x98 and
// 0xE8, the bright face 0xF0 gives 0xC8, and the fill 0xD1ADAD gives 0xA98585. White at (1, 1) in
// the disabled case is the etched look's own copy, not an effect.
INSTANTIATE_TEST_SUITE_P(
    Effects, PictureEffects,
    testing::Values(
        // Full silhouettes: the light pixel takes the copy's colour too.
        EffectCase{"EmbossedUp",
                   1,
                   SchemeClassic,
                   EffectEmbossed,
                   PicStateUp,
                   kFalse,
                   false,
                   {{-1, -1, 0xE8E8E8},
                    {0, -1, 0xE8E8E8},
                    {1, 1, 0x989898},
                    {2, 1, 0x989898},
                    {0, 0, kDark},
                    {1, 0, kLight}}},
        EffectCase{"EngravedUp",
                   1,
                   SchemeClassic,
                   EffectEngraved,
                   PicStateUp,
                   kFalse,
                   false,
                   {{-1, -1, 0x989898}, {2, 1, 0xE8E8E8}}},
        EffectCase{"ShadowedPushedIsOneCopyAtPlusTwo",
                   1,
                   SchemeClassic,
                   EffectShadowed,
                   PicStateDown,
                   kFalse,
                   false,
                   {{3, 2, 0x989898}, {2, 2, 0x989898}, {1, 1, kDark}, {0, 0, kBack}}},
        EffectCase{"AboveThreeIsShadowed",
                   1,
                   SchemeClassic,
                   6,
                   PicStateUp,
                   kFalse,
                   false,
                   {{2, 1, 0x989898}, {-1, -1, kBack}}},
        EffectCase{"Style3UsesBrightFace",
                   3,
                   SchemeClassic,
                   EffectShadowed,
                   PicStateUp,
                   kFalse,
                   false,
                   {{2, 1, 0xC8C8C8}}},
        EffectCase{"Style9HoverUsesHighlightFill",
                   9,
                   SchemeClassic,
                   EffectShadowed,
                   PicStateUp,
                   kTrue,
                   false,
                   {{1, 0, 0xA98585}}},
        EffectCase{"Style9HoverCustomUsesFace",
                   9,
                   SchemeCustom,
                   EffectShadowed,
                   PicStateUp,
                   kTrue,
                   false,
                   {{1, 0, 0x989898}}},
        EffectCase{"DisabledHasNoCopies",
                   1,
                   SchemeClassic,
                   EffectEmbossed,
                   PicStateDisabled,
                   kFalse,
                   false,
                   {{-1, -1, kBack}, {2, 2, kBack}, {1, 1, 0xFFFFFF}}},
        EffectCase{"PushedPictureOverHasNoCopies",
                   1,
                   SchemeClassic,
                   EffectEmbossed,
                   PicStateDown,
                   kFalse,
                   true,
                   {{1, 1, kOverDark}, {3, 2, kBack}, {0, 0, kBack}}}),
    [](const testing::TestParamInfo<EffectCase>& info) { return info.param.name; });

TEST(DrawPicture, OffsetBeyondTheIntegerRangeIsAnError)
{
    ButtonState s = pictureState(StyleOutlinedBevel);
    // A pushed picture in style 1 moves by one pixel, and the largest int plus 1 does not fit in
    // an int. Signed overflow is undefined in C++, so the test expects an exception rather than a
    // wrapped position.
    s.PictureX = std::numeric_limits<int>::max();
    platform::TestFont font;
    platform::Surface surface(4, 4, kBack);
    EXPECT_THROW(DrawPicture(s, surface, font, PicStateDown, s.CaptionState), std::overflow_error);
}

} // namespace
} // namespace button
