/*
 * Pins the colour arithmetic and the derived palette of a button to exact values. Tables of named
 * cases drive ShiftColor, BlendToWhite and ToRgb, one test run per row. The DeriveColors tests
 * fill a ButtonState, prepare a fake host, derive, and compare the results as a whole Palette or
 * field by field. Colours read as 0xBBGGRR, so blue is the leftmost byte of a six-digit literal.
 */
#include "button/model/colors.h"

#include "button/model/facet_button.h"
#include "button/testing/fake_button_host.h"

#include <gtest/gtest.h>

#include <array>

namespace button {
namespace {

struct ShiftCase {
    const char* name;
    RgbColor color;
    int amount;
    bool proportionalBlue;
    bool softBevel;
    RgbColor expected;
};

// With proportional blue, the rows fit blue + blue * amount / 192 while green and red move by the
// plain amount: 0x40 + 64 * 48 / 192 is 0x50, and 0x80 + 48 is 0xB0. With a soft bevel the amount
// is halved toward zero, so 47 acts as 23 and 0xD7 becomes 0xEE, while 1 and -1 have no effect.
constexpr std::array kShiftCases = {
    ShiftCase{"ProportionalBlueScalesOnlyBlue", 0x408080, 48, true, false, 0x50B0B0},
    ShiftCase{"ProportionalBlueOnClassicGrey", 0xC0C0C0, 48, true, false, 0xF0F0F0},
    ShiftCase{"PlainUpClampsAt255", 0xD7D7D7, 47, false, false, 0xFFFFFF},
    ShiftCase{"PlainDownClampsAt0", 0xD7D7D7, -255, false, false, 0x000000},
    ShiftCase{"PlainDown", 0xD7D7D7, -64, false, false, 0x979797},
    ShiftCase{"SoftHalvesDown", 0xD7D7D7, -64, false, true, 0xB7B7B7},
    ShiftCase{"SoftHalvesOddTowardZero", 0xD7D7D7, 47, false, true, 0xEEEEEE},
    ShiftCase{"ZeroLeavesColour", 0x123456, 0, false, false, 0x123456},
    ShiftCase{"SoftOneIsZero", 0x123456, 1, false, true, 0x123456},
    ShiftCase{"SoftMinusOneIsZero", 0x123456, -1, false, true, 0x123456},
    ShiftCase{"ChannelsMoveSeparately", 0x0A80F0, 20, false, false, 0x1E94FF},
    ShiftCase{"ProportionalBlueDown", 0x8000FF, -96, true, false, 0x400000 | 0x00009F},
};

class ShiftColorTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftColorTest, GivesExpectedColour)
{
    const ShiftCase& c = GetParam();
    EXPECT_EQ(ShiftColor(c.color, c.amount, c.proportionalBlue, c.softBevel), c.expected)
        << std::hex << "got 0x" << ShiftColor(c.color, c.amount, c.proportionalBlue, c.softBevel);
}

// The row names become test names, so they must be unique and hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ShiftColorTest, ::testing::ValuesIn(kShiftCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlendCase {
    const char* name;
    RgbColor color;
    int amount;
    RgbColor expected;
};

// The rows fit a channel moving amount / 255 of its way to 255, rounded down: 128 + 127 * 176 /
// 255 is about 215.7, giving 0xD7, and 0 goes to 176, 0xB0.
constexpr std::array kBlendCases = {
    BlendCase{"DarkBlue", 0x800000, 176, 0xD7B0B0},
    BlendCase{"Black", 0x000000, 176, 0xB0B0B0},
    BlendCase{"White", 0xFFFFFF, 176, 0xFFFFFF},
    BlendCase{"AmountZeroKeeps", 0x123456, 0, 0x123456},
    BlendCase{"Amount255IsWhite", 0x123456, 255, 0xFFFFFF},
};

class BlendToWhiteTest : public ::testing::TestWithParam<BlendCase> {};

TEST_P(BlendToWhiteTest, GivesExpectedColour)
{
    const BlendCase& c = GetParam();
    EXPECT_EQ(BlendToWhite(c.color, c.amount), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlendToWhiteTest, ::testing::ValuesIn(kBlendCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BlendToWhite, IgnoresSoftBevel)
{
    button::FakeButtonHost host;
    FacetButton button(host);
    button.state().SoftBevel = kTrue;
    EXPECT_EQ(button.BlendToWhite(0x800000, 176), 0xD7B0B0u);
}

struct ToRgbCase {
    const char* name;
    OleColor color;
    RgbColor expected;
};

// The fake host's system colours: 15 is 0xC8D0D4, 18 is 0; index 5 is absent.
constexpr std::array kToRgbCases = {
    ToRgbCase{"PlainRgbUnchanged", 0x00123456, 0x123456},
    ToRgbCase{"SystemButtonFace", 0x8000000F, 0xC8D0D4},
    ToRgbCase{"SystemHighlight", 0x8000000D, 0x6A240A},
    ToRgbCase{"UnknownSystemIndexIsBlack", 0x80000005, 0},
    ToRgbCase{"SystemReferenceWithJunkIsBlack", 0x8012000F, 0},
    ToRgbCase{"PaletteFormIsBlack", 0x02123456, 0},
};

class ToRgbTest : public ::testing::TestWithParam<ToRgbCase> {};

TEST_P(ToRgbTest, Translates)
{
    button::FakeButtonHost host;
    EXPECT_EQ(ToRgb(GetParam().color, host), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, ToRgbTest, ::testing::ValuesIn(kToRgbCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ToRgb, FailingHostGivesBlack)
{
    button::FakeButtonHost host;
    host.failOn("systemColor");
    // A failing system colour lookup is absorbed and reads as black, unlike the failing
    // windowHandle further down, which reaches the caller of DeriveColors.
    EXPECT_EQ(ToRgb(0x8000000F, host), 0u);
}

// The derived palette of one state, for comparing whole sets at once.
struct Palette {
    RgbColor face, faceOver, light, highlight, shadow, dark, text, textOver, frame, fill, mask,
        bright;
    friend bool operator==(const Palette&, const Palette&) = default;
};

// The values are given by position, so their order must match the declaration of Palette; its
// members share one type, and a swap would still compile.
Palette paletteOf(const ButtonState& s)
{
    return {s.FaceColor,           s.FaceOverColor,      s.LightColor, s.HighlightColor,
            s.ShadowColor,         s.DarkShadowColor,    s.TextColor,  s.TextOverColor,
            s.HighlightFrameColor, s.HighlightFillColor, s.MaskRgb,    s.BrightFaceColor};
}

// GoogleTest prints mismatched palettes through this operator, which it finds because it sits in
// the same namespace as Palette.
std::ostream& operator<<(std::ostream& out, const Palette& p)
{
    return out << std::hex << "face " << p.face << " over " << p.faceOver << " light " << p.light
               << " highlight " << p.highlight << " shadow " << p.shadow << " dark " << p.dark
               << " text " << p.text << " textOver " << p.textOver << " frame " << p.frame
               << " fill " << p.fill << " mask " << p.mask << " bright " << p.bright;
}

class DeriveColorsTest : public ::testing::Test {
protected:
    ButtonState s;
    button::FakeButtonHost host;

    // Derives in place: results of an earlier call in the same test stay in the state until they
    // are overwritten.
    Palette derive()
    {
        DeriveColors(s, host);
        return paletteOf(s);
    }
};

TEST_F(DeriveColorsTest, CustomSchemeFromD7)
{
    s.ColorScheme = SchemeCustom;
    s.BackColor = 0xD7D7D7;
    s.BackOver = 0x00FF00;
    s.ForeColor = 0x000080;
    s.ForeOver = 0x800000;
    s.MaskColor = 0xC0C0C0;
    // From 0xD7 the shifts are +31 for light, -64 for shadow, -128 for frame and -192 for dark.
    // Highlight and bright face are held at 0xFF.
    EXPECT_EQ(derive(), (Palette{0xD7D7D7, 0x00FF00, 0xF6F6F6, 0xFFFFFF, 0x979797, 0x171717,
                                 0x000080, 0x800000, 0x575757, 0xD7D7D7, 0xC0C0C0, 0xFFFFFF}));
}

TEST_F(DeriveColorsTest, CustomSchemeWithSoftBevelHalvesEveryShift)
{
    s.ColorScheme = SchemeCustom;
    s.BackColor = 0xD7D7D7;
    s.BackOver = 0xD7D7D7;
    s.SoftBevel = kTrue;
    const Palette p = derive();
    // The halved shifts no longer clamp: +47 becomes +23 for highlight, 0xEE, and +48 becomes +24
    // for bright face, 0xEF.
    EXPECT_EQ(p.shadow, 0xB7B7B7u);
    EXPECT_EQ(p.light, 0xE6E6E6u);
    EXPECT_EQ(p.highlight, 0xEEEEEEu);
    EXPECT_EQ(p.dark, 0x777777u);
    EXPECT_EQ(p.frame, 0x979797u);
    EXPECT_EQ(p.bright, 0xEFEFEFu);
}

TEST_F(DeriveColorsTest, CustomSchemeTranslatesSystemReferences)
{
    s.ColorScheme = SchemeCustom;
    s.BackColor = 0x8000000F;
    s.ForeColor = 0x80000012;
    const Palette p = derive();
    EXPECT_EQ(p.face, 0xC8D0D4u);
    EXPECT_EQ(p.text, 0u);
}

TEST_F(DeriveColorsTest, ClassicSchemeIgnoresColourProperties)
{
    s.ColorScheme = SchemeClassic;
    s.BackColor = 0x123456;
    s.BackOver = 0x654321;
    s.ForeColor = 0xABCDEF;
    s.ForeOver = 0xFEDCBA;
    s.MaskColor = 0xFF00FF;
    // Of the colours set above only MaskColor shows up in the result; the face is 0xC0C0C0
    // whatever BackColor says.
    EXPECT_EQ(derive(), (Palette{0xC0C0C0, 0xC0C0C0, 0xDFDFDF, 0xFFFFFF, 0x808080, 0x000000,
                                 0x000000, 0x000000, 0x800000, 0xD1ADAD, 0xFF00FF, 0xF0F0F0}));
}

TEST_F(DeriveColorsTest, SystemSchemeReadsSystemColours)
{
    s.ColorScheme = SchemeSystem;
    s.BackColor = 0x123456;
    s.MaskColor = 0xC0C0C0;
    host.setSystemColor(SystemColor::Light3D, 0xE0E0E0);
    host.setSystemColor(SystemColor::ButtonText, 0x101010);
    // Bright face is 0xC8D0D4 plus 48 per channel, with green and red held at 0xFF. Fill matches
    // the frame colour 0x6A240A blended to white by 176.
    EXPECT_EQ(derive(), (Palette{0xC8D0D4, 0xC8D0D4, 0xE0E0E0, 0xFFFFFF, 0x808080, 0x404040,
                                 0x101010, 0x101010, 0x6A240A, 0xD0BBB3, 0xC0C0C0, 0xF8FFFF}));
}

TEST_F(DeriveColorsTest, OtherSchemeValuesDeriveAsSystem)
{
    s.ColorScheme = SchemeSystem;
    s.MaskColor = 0xC0C0C0;
    const Palette system = derive();
    for (const std::int32_t scheme : {0, 7, -1}) {
        // A fresh state keeps colours of the previous derivation from hiding one that this scheme
        // failed to set.
        s = ButtonState{};
        s.ColorScheme = scheme;
        s.MaskColor = 0xC0C0C0;
        EXPECT_EQ(derive(), system) << "scheme " << scheme;
    }
}

TEST_F(DeriveColorsTest, SystemSchemeFollowsTheSystemAtEachDerivation)
{
    s.ColorScheme = SchemeSystem;
    derive();
    host.setSystemColor(SystemColor::ButtonFace, 0x336699);
    EXPECT_EQ(derive().face, 0x336699u);
}

TEST_F(DeriveColorsTest, ParentSchemeUsesParentColours)
{
    s.ColorScheme = SchemeParent;
    host.setParentColors(0xD7D7D7, 0x202020);
    const Palette p = derive();
    EXPECT_EQ(p.face, 0xD7D7D7u);
    EXPECT_EQ(p.faceOver, 0xD7D7D7u);
    EXPECT_EQ(p.text, 0x202020u);
    EXPECT_EQ(p.textOver, 0x202020u);
    EXPECT_EQ(p.shadow, 0x979797u);
    EXPECT_EQ(p.light, 0xF6F6F6u);
    EXPECT_EQ(p.highlight, 0xFFFFFFu);
    EXPECT_EQ(p.dark, 0x171717u);
    // Frame and fill still come from the system highlight, not from the parent.
    EXPECT_EQ(p.frame, 0x6A240Au);
    EXPECT_EQ(p.fill, 0xD0BBB3u);
}

TEST_F(DeriveColorsTest, ParentSchemeFailingHandleKeepsLaterFields)
{
    s.ColorScheme = SchemeParent;
    s.TextColor = 0x111111;
    host.setParentColors(0xD7D7D7, 0x202020);
    host.failOn("windowHandle");
    EXPECT_THROW(DeriveColors(s, host), button::HostError);
    // The text colour still holds its earlier value, so the handle must be asked for before that
    // field is written.
    EXPECT_EQ(s.TextColor, 0x111111u);
}

TEST_F(DeriveColorsTest, MaskColourAsSystemReference)
{
    s.ColorScheme = SchemeClassic;
    s.MaskColor = 0x8000000D;
    EXPECT_EQ(derive().mask, 0x6A240Au);
}

TEST_F(DeriveColorsTest, RoundedGradientScalesBlueOfBrightFace)
{
    s.ColorScheme = SchemeCustom;
    s.BackColor = 0x408080;
    s.ButtonType = StyleRoundedGradient;
    // Blue rises by 64 * 48 / 192 = 16 for this style, but by the full 48 for the next, from 0x40
    // to 0x70.
    EXPECT_EQ(derive().bright, 0x50B0B0u);
    s.ButtonType = StyleDoubleBevel;
    EXPECT_EQ(derive().bright, 0x70B0B0u);
}

TEST(FacetButtonColors, ShiftColorMemberUsesSoftBevel)
{
    button::FakeButtonHost host;
    FacetButton button(host);
    EXPECT_EQ(button.ShiftColor(0xD7D7D7, -64, false), 0x979797u);
    button.state().SoftBevel = kTrue;
    // No derivation runs in between: the member reads SoftBevel at the time of the call, and -64
    // acts as -32.
    EXPECT_EQ(button.ShiftColor(0xD7D7D7, -64, false), 0xB7B7B7u);
}

} // namespace
} // namespace button
