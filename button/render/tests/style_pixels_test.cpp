// Tests that each style draws its named pixels in each state, on a 60 x 30
// button in the classic scheme (negative coordinates count from the far edge).
#include "button/render/tests/painter_rig.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace button::rendertest {
namespace {

// Bit flags, joined with | in the case tables. Up is zero, so it stands for no other flag being
// set, and it cannot be tested with &. The fixed unsigned base lets a combination go into
// StyleCase::setup without a cast.
enum Setup : unsigned {
    Up = 0,
    Down = 1 << 0,
    Disabled = 1 << 1,
    Over = 1 << 2,
    Focus = 1 << 3,
    AsDefault = 1 << 4,
    NoFocusRect = 1 << 5,
    // A face whose channels differ, with SoftBevel: halving and the blue rule show.
    SoftCustom = 1 << 6,
};

// With this face a fixed amount is halved before it is added. The etched interior is the face plus
// 12 in the classic scheme, 0xC0 + 12 = 0xCC, but plus 6 here: 0x46, 0x6E and 0x96 become 0x4C,
// 0x74 and 0x9C, the 0x4C749C expected below.
constexpr RgbColor kSoftCustomFace = 0x466E96;

// One expected pixel. The coordinates go to the rig as written, so {-1, -1} means (59, 29) on the
// 60 x 30 button, and {-2, 1} is the right-hand end of the second row's inner part.
struct Px {
    int x;
    int y;
    RgbColor color;
};

// One row of a table: a style number, the flags for apply, and the pixels to compare after one
// draw. The name becomes part of the test's name, so it must be unique within its suite and hold
// only letters, digits and underscores. The same name may appear in two suites, as EtchedUp does.
struct StyleCase {
    const char* name;
    std::int32_t buttonType;
    unsigned setup;
    std::vector<Px> pixels;
};

// Brings a fresh rig into the wanted condition and draws it once. The colours are set through the
// button's setters, the flags straight into its state, and the draw comes last so that it sees all
// of them.
void apply(PainterRig& rig, unsigned setup)
{
    if (setup & SoftCustom) {
        rig.button.setColorScheme(SchemeCustom);
        rig.button.setBackColor(kSoftCustomFace);
        // The hover colour gets the same value as the normal one, so a case with Over still works
        // from 0x466E96. HoverHighlightDown relies on this: its fill 0x365E86 is that colour less
        // 16 in each channel.
        rig.button.setBackOver(kSoftCustomFace);
        rig.button.setSoftBevel(true);
    }
    // All four fields are written for each case, whether or not a flag is set, so the result does
    // not depend on the rig's starting values. Plain assignment also avoids the repaint that
    // setEnabled causes.
    ButtonState& s = rig.state();
    // The mask yields 4, not 1, when the flag is set, so it goes through toBool16 rather than into
    // the field directly.
    s.IsOver = toBool16(setup & Over);
    s.HasFocus = toBool16(setup & Focus);
    // Inverted: the focus rectangle is on unless a case asks for NoFocusRect.
    s.ShowFocusRect = toBool16(!(setup & NoFocusRect));
    s.Enabled = toBool16(!(setup & Disabled));
    rig.host.setDisplayAsDefault(setup & AsDefault);
    // Disabled does not choose a state here. A disabled case is drawn as StateUp and the style has
    // to notice Enabled itself.
    rig.draw((setup & Down) ? StateDown : StateUp);
}

// Carries no shared members; it exists so that the four tables below can feed the same test body.
class StylePixels : public testing::TestWithParam<StyleCase> {};

// Each case builds its own rig, so no pixel or flag from an earlier case can influence it.
TEST_P(StylePixels, DrawsTheNamedPixels)
{
    const StyleCase& c = GetParam();
    PainterRig rig(c.buttonType);
    apply(rig, c.setup);
    for (const Px& p : c.pixels) {
        // EXPECT rather than ASSERT, so one run reports all wrong pixels of a case. The message
        // prints the coordinates as they stand in the table, negative ones included.
        EXPECT_EQ(rig.pixel(p.x, p.y), p.color) << "at (" << p.x << ", " << p.y << ")";
    }
}

// Style 3's fixed colours.
constexpr RgbColor kFrame = 0x733C00;
constexpr RgbColor kCorner = 0x7B4D10;
// The third argument selects the proportional blue rule: red and green take the full amount, blue
// takes amount * blue / 192, cut toward zero. For 0x4E86AE and -24, blue 78 gives -9.75, so it
// drops by 9 to 0x45 while the others drop by 24, giving 0x456E96.
const RgbColor kBase = shifted(kBrightFace, -32, true); // style 3 pushed

// Expected colour of style 3 when not pushed, as an offset from the bright face under the
// proportional blue rule.
RgbColor bright(int amount)
{
    return shifted(kBrightFace, amount, true);
}
// The same for the pushed button, measured from kBase. The two shifts are applied one after the
// other, so base(-32) lies two steps of -32 below the bright face.
RgbColor base(int amount)
{
    return shifted(kBase, amount, true);
}

// Bevels are sampled at opposite corners, since pushing swaps the light and dark sides: style 1
// has kHighlight at {1, 1} and kShadow at {-2, 1} when up, and the reverse when down. In style 2 a
// default button gains a dark outer ring that moves the bevel in by one pixel, so the kHighlight
// seen at {0, 0} appears at {1, 1}. Keyboard focus alone does not add that ring, and a disabled
// button or a cleared ShowFocusRect removes it. Styles 8 and 12 lose their frame when disabled,
// even under the mouse.
INSTANTIATE_TEST_SUITE_P(
    BevelStyles, StylePixels,
    testing::Values(
        StyleCase{"OutlinedUp",
                  1,
                  Up,
                  {{0, 0, kDark},
                   {1, 1, kHighlight},
                   {-2, 1, kShadow},
                   {2, 2, kHighlight},
                   {-3, 2, kShadow},
                   {1, -2, kShadow},
                   {-1, -1, kDark},
                   {3, 3, kFace}}},
        StyleCase{"OutlinedUpHoverKeepsTheFrame",
                  1,
                  Over,
                  {{0, 0, kDark}, {1, 1, kHighlight}, {-2, 1, kShadow}}},
        StyleCase{"OutlinedDown",
                  1,
                  Down,
                  {{0, 0, kDark},
                   {1, 1, kShadow},
                   {-2, 1, kHighlight},
                   {2, 2, kShadow},
                   {-3, 2, kHighlight},
                   {-1, -1, kDark}}},
        StyleCase{
            "OutlinedDisabled", 1, Disabled, {{0, 0, kDark}, {1, 1, kHighlight}, {-2, 1, kShadow}}},
        StyleCase{
            "DoubleUp",
            2,
            Up,
            {{0, 0, kHighlight}, {-1, 0, kDark}, {1, 1, kLight}, {-2, 1, kShadow}, {2, 2, kFace}}},
        StyleCase{"DoubleUpFocusedButNotDefault",
                  2,
                  Focus,
                  {{0, 0, kHighlight}, {-1, 0, kDark}, {1, 1, kLight}}},
        StyleCase{"DoubleUpDefault",
                  2,
                  AsDefault,
                  {{0, 0, kDark},
                   {-1, 0, kDark},
                   {1, 1, kHighlight},
                   {-2, 1, kDark},
                   {2, 2, kLight},
                   {-3, 2, kShadow}}},
        StyleCase{"DoubleUpDefaultNeedsShowFocusRect",
                  2,
                  AsDefault | NoFocusRect,
                  {{0, 0, kHighlight}, {1, 1, kLight}}},
        StyleCase{"DoubleDown",
                  2,
                  Down,
                  {{0, 0, kDark}, {-1, 0, kHighlight}, {1, 1, kShadow}, {-2, 1, kLight}}},
        StyleCase{
            "DoubleDownDefault",
            2,
            Down | AsDefault,
            {{0, 0, kDark}, {-1, -1, kDark}, {1, 1, kShadow}, {-2, -2, kShadow}, {2, 2, kFace}}},
        StyleCase{"DoubleDisabled",
                  2,
                  Disabled | AsDefault,
                  {{0, 0, kHighlight}, {-1, 0, kDark}, {1, 1, kLight}, {-2, 1, kShadow}}},
        StyleCase{"LightUp",
                  6,
                  Up,
                  {{0, 0, 0xE7E7E7}, {-1, 0, kShadow}, {1, 1, 0xE7E7E7}, {-2, 1, kShadow}}},
        StyleCase{"LightDown",
                  6,
                  Down,
                  {{0, 0, kShadow}, {-1, 0, 0xE7E7E7}, {1, 1, kShadow}, {-2, 1, 0xE7E7E7}}},
        StyleCase{"LightDisabled", 6, Disabled, {{0, 0, 0xE7E7E7}, {-1, -1, kShadow}}},
        StyleCase{"ThinRaisedDown",
                  7,
                  Down,
                  {{0, 0, kShadow}, {-1, 0, kHighlight}, {-1, -1, kHighlight}, {1, 1, kFace}}},
        StyleCase{"ThinRaisedDisabled",
                  7,
                  Disabled,
                  {{0, 0, kHighlight}, {-1, -1, kShadow}, {1, 1, kFace}}},
        StyleCase{"HoverThinHovered",
                  8,
                  Over,
                  {{0, 0, kHighlight}, {-1, 0, kShadow}, {0, -1, kShadow}, {1, 1, kFace}}},
        StyleCase{"HoverThinDown", 8, Down, {{0, 0, kShadow}, {-1, -1, kHighlight}}},
        StyleCase{"HoverThinDownHovered",
                  8,
                  Down | Over,
                  {{0, 0, kShadow}, {-1, -1, kHighlight}, {1, 1, kFace}}},
        StyleCase{
            "HoverThinDisabledHasNoFrame", 8, Disabled | Over, {{0, 0, kFace}, {-1, -1, kFace}}},
        StyleCase{"HoverBevelHovered",
                  12,
                  Over,
                  {{0, 0, kHighlight}, {-1, 0, kDark}, {1, 1, kLight}, {-2, 1, kShadow}}},
        StyleCase{"HoverBevelDown",
                  12,
                  Down,
                  {{0, 0, kDark}, {-1, 0, kHighlight}, {1, 1, kShadow}, {-2, 1, kLight}}},
        StyleCase{"HoverBevelDisabledHasNoFrame",
                  12,
                  Disabled | Over,
                  {{0, 0, kFace}, {1, 1, kFace}, {-1, -1, kFace}}}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

// Style 3 picks one set of edge colours, which {1, 5} tells apart: 0x31B2FF for hover, else
// 0xE7AE8C for focus or default while ShowFocusRect is on, else an offset from the bright face.
// Hover therefore wins when both apply, and a disabled button ignores it. Style 14 darkens
// downward, from Highlight less 19 on row 10 to less 52 on row 27; hover replaces this with flat
// kLight. Its frame greys are offsets too: 0x4E is 0x80 less 50, and the pushed 0x50 is 0x80 less
// 48.
INSTANTIATE_TEST_SUITE_P(
    GradientStyles, StylePixels,
    testing::Values(
        StyleCase{"RoundedPlain",
                  3,
                  Up,
                  {{0, 0, kFrame},
                   {-1, -1, kFrame},
                   {1, 1, kCorner},
                   {-2, -2, kCorner},
                   {5, -2, bright(-48)},
                   {5, -3, bright(-32)},
                   {-3, -3, bright(-32)},
                   {-2, 5, bright(-36)},
                   {-3, 5, bright(-24)},
                   {5, 1, bright(16)},
                   {5, 2, bright(10)},
                   {1, 5, bright(-5)},
                   {1, -3, bright(-5)},
                   {2, 5, bright(-10)},
                   {5, 3, bright(-2)},
                   {5, 9, bright(-7)}}},
        StyleCase{"RoundedHover",
                  3,
                  Over,
                  {{0, 0, kFrame},
                   {1, 1, kCorner},
                   {1, 5, 0x31B2FF},
                   {-2, 5, 0x31B2FF},
                   {5, -3, 0x31B2FF},
                   {5, -2, 0x0096E7},
                   {5, 1, 0xCEF3FF},
                   {5, 2, 0x8CDBFF},
                   {1, 2, 0x8CDBFF},
                   {2, 5, 0x6BCBFF},
                   {-3, 5, 0x6BCBFF}}},
        StyleCase{"RoundedHoverWinsOverFocus", 3, Over | Focus, {{1, 5, 0x31B2FF}}},
        StyleCase{"RoundedFocus",
                  3,
                  Focus,
                  {{1, 5, 0xE7AE8C},
                   {5, -3, 0xE7AE8C},
                   {5, -2, 0xEF826B},
                   {5, 1, 0xFFE7CE},
                   {5, 2, 0xF7D7BD},
                   {2, 5, 0xF0D1B5},
                   {-3, 5, 0xF0D1B5}}},
        StyleCase{"RoundedDefaultShowsTheFocusSet", 3, AsDefault, {{1, 5, 0xE7AE8C}}},
        StyleCase{"RoundedFocusWithoutFocusRectIsPlain",
                  3,
                  Focus | NoFocusRect,
                  {{1, 5, bright(-5)}, {5, 1, bright(16)}}},
        StyleCase{"RoundedDown",
                  3,
                  Down,
                  {{0, 0, kFrame},
                   {1, 1, kCorner},
                   {5, -2, base(16)},
                   {5, -3, base(10)},
                   {-2, 5, base(5)},
                   {-3, 5, kBrightFace},
                   {5, 1, base(-32)},
                   {5, 2, base(-24)},
                   {1, 5, base(-32)},
                   {2, 5, base(-22)},
                   {2, 2, base(-22)},
                   {5, 12, base(-15)}}},
        StyleCase{"RoundedDisabled",
                  3,
                  Disabled | Over,
                  {{0, 0, bright(-84)},
                   {-1, -1, bright(-84)},
                   {1, 1, bright(-72)},
                   {-2, 1, bright(-72)},
                   {5, 5, bright(-24)},
                   {1, 5, bright(-24)}}},
        StyleCase{"FramedUp",
                  14,
                  Up,
                  {{0, 0, 0x4E4E4E},
                   {1, 1, 0xB7B7B7},
                   {-2, -2, 0xB7B7B7},
                   {2, 2, kHighlight},
                   {-3, 3, kHighlight},
                   {2, 10, kHighlight},
                   {3, -3, kHighlight},
                   {4, 10, shifted(kHighlight, -19)},
                   {-3, -3, shifted(kHighlight, -52)}}},
        StyleCase{"FramedUpHoverIsLight",
                  14,
                  Over,
                  {{0, 0, 0x4E4E4E}, {2, 2, kHighlight}, {4, 10, kLight}, {-3, -3, kLight}}},
        StyleCase{"FramedDown",
                  14,
                  Down,
                  {{0, 0, 0x505050},
                   {-1, -1, 0x505050},
                   {1, 1, 0xB7B7B7},
                   {5, 5, 0xB7B7B7},
                   {5, -2, kHighlight},
                   {-2, 5, kHighlight},
                   {-2, -2, kHighlight},
                   {1, -2, 0xB7B7B7}}},
        StyleCase{"FramedDisabledWhileHoveredKeepsTheGradient",
                  14,
                  Disabled | Over,
                  {{0, 0, 0x4E4E4E}, {1, 1, 0xB7B7B7}, {4, 10, shifted(kHighlight, -19)}}}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

// Pushed style 4 steps down from kShadow: 0x707070 for the face, 0x606060 and 0x404040 for the
// rings, that is 16, 32 and 64 less. Style 9 draws its frame when pushed or hovered, but fills the
// inside only under hover, so {5, 5} keeps kFace in the pushed case without it. For style 13, {30,
// 0} is the top of the ellipse, where it touches the button's edge, and {10, 15} lies inside: 20
// columns from the centre of a half-width of 30.
INSTANTIATE_TEST_SUITE_P(
    OwnStyles, StylePixels,
    testing::Values(
        StyleCase{"RoundedBevelUp",
                  4,
                  Up,
                  {{0, 0, kDark},
                   {-2, 1, kDark},
                   {1, -2, kDark},
                   {2, 2, kHighlight},
                   {3, 3, kHighlight},
                   {5, 2, kHighlight},
                   {-3, -3, kShadow},
                   {-4, -4, kFace},
                   {1, 2, kFace},
                   {1, 3, kLight},
                   {-3, 5, kFace},
                   {5, -3, kFace},
                   {-2, 5, kShadow},
                   {5, -2, kShadow},
                   {5, 5, kLight}}},
        StyleCase{"RoundedBevelDown",
                  4,
                  Down,
                  {{0, 0, kDark},
                   {1, 1, kDark},
                   {2, 2, 0x404040},
                   {3, 3, 0x606060},
                   {5, 5, 0x707070},
                   {5, 1, 0x404040},
                   {5, 2, 0x606060},
                   {-3, 5, kShadow},
                   {5, -3, kShadow},
                   {-4, -4, kShadow},
                   {-2, 5, 0x707070},
                   {5, -2, 0x707070},
                   {-2, -3, 0x606060},
                   {-3, -2, 0x606060},
                   {2, -2, 0x606060},
                   {-2, 2, 0x606060}}},
        StyleCase{"RoundedBevelDisabled",
                  4,
                  Disabled,
                  {{-2, -2, kDark}, {2, 2, kHighlight}, {1, 3, kLight}, {-3, -3, kShadow}}},
        StyleCase{"EtchedUp",
                  5,
                  Up,
                  {{0, 0, 0x666666},
                   {1, 1, kHighlight},
                   {-1, 0, kFace},
                   {0, -1, kFace},
                   {-2, 1, 0x9A9A9A},
                   {1, -2, 0x9A9A9A},
                   {-2, 5, 0x666666},
                   {-1, -1, kHighlight},
                   {5, 5, 0xCCCCCC}}},
        StyleCase{"EtchedDown",
                  5,
                  Down,
                  {{0, 0, 0x666666},
                   {-2, -2, 0x666666},
                   {5, 5, 0x909090},
                   {-1, 5, kHighlight},
                   {5, -1, kHighlight},
                   {-1, -1, kHighlight},
                   {-1, 0, kFace}}},
        StyleCase{"EtchedDisabled",
                  5,
                  Disabled,
                  {{0, 0, kShadow}, {-1, -1, kShadow}, {1, 1, kFace}, {5, 5, kFace}}},
        StyleCase{"HoverHighlightUpIsFlat", 9, Up, {{0, 0, kFace}, {1, 1, kFace}}},
        StyleCase{
            "HoverHighlightHovered",
            9,
            Over,
            {{0, 0, kFrameColor}, {-1, -1, kFrameColor}, {1, 1, kFillColor}, {-2, -2, kFillColor}}},
        StyleCase{"HoverHighlightDownWithoutHover",
                  9,
                  Down,
                  {{0, 0, kFrameColor}, {-1, -1, kFrameColor}, {5, 5, kFace}}},
        StyleCase{
            "HoverHighlightDownHovered", 9, Down | Over, {{0, 0, kFrameColor}, {5, 5, 0xBF8080}}},
        StyleCase{"HoverHighlightDisabled", 9, Disabled | Over, {{0, 0, kFace}, {1, 1, kFace}}},
        StyleCase{"OvalHovered", 13, Over, {{30, 0, kShadow}, {10, 15, kFace}}},
        StyleCase{"OvalDown", 13, Down, {{30, 0, kDark}, {10, 15, 0xA0A0A0}}},
        StyleCase{
            "OvalDisabledHasNoEllipse", 13, Disabled | Over, {{30, 0, kFace}, {10, 15, kFace}}}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

// Face 0x466E96 with SoftBevel: Shadow 0x264E76, Light 0x557DA5, Highlight 0x5D85AD,
// Dark 0x000E36, HighlightFrame 0x062E56; style 3's BrightFace 0x4E86AE (blue + 70 * 24 / 192).
// Every amount below is halved toward zero before it is added.
INSTANTIATE_TEST_SUITE_P(
    SoftCustomFace, StylePixels,
    testing::Values(
        // Light + 4, plain blue.
        StyleCase{
            "LightBevel", 6, SoftCustom, {{0, 0, 0x5981A9}, {-1, 0, 0x264E76}, {1, 1, 0x5981A9}}},
        // Face + 6; Shadow - 13 and + 13.
        StyleCase{"EtchedUp",
                  5,
                  SoftCustom,
                  {{0, 0, 0x194169}, {5, 5, 0x4C749C}, {-2, 1, 0x335B83}, {1, 1, 0x5D85AD}}},
        // Shadow + 8.
        StyleCase{"EtchedDown", 5, SoftCustom | Down, {{5, 5, 0x2E567E}}},
        // Face - 16.
        StyleCase{"OvalDown", 13, SoftCustom | Down, {{30, 0, 0x000E36}, {10, 15, 0x365E86}}},
        // Shadow - 25, Face - 4; gradient row 10 is Highlight - 9.
        StyleCase{
            "FramedUp", 14, SoftCustom, {{0, 0, 0x0D355D}, {1, 1, 0x426A92}, {4, 10, 0x547CA4}}},
        // Shadow - 24, Face - 4.
        StyleCase{"FramedDown", 14, SoftCustom | Down, {{0, 0, 0x0E365E}, {5, 5, 0x426A92}}},
        // Pushed face Shadow - 8; rings Shadow - 32 and - 16.
        StyleCase{"RoundedBevelDown",
                  4,
                  SoftCustom | Down,
                  {{5, 5, 0x1E466E}, {2, 2, 0x062E56}, {3, 3, 0x163E66}, {5, 1, 0x062E56}}},
        // Custom scheme: HighlightFill - 16, not the blend to white.
        StyleCase{"HoverHighlightDown",
                  9,
                  SoftCustom | Down | Over,
                  {{0, 0, 0x062E56}, {5, 5, 0x365E86}}},
        // Proportional blue: -24, +8, -2, +5 and gradient row 9's -3.
        StyleCase{"RoundedPlain",
                  3,
                  SoftCustom,
                  {{5, -2, 0x456E96},
                   {5, 1, 0x518EB6},
                   {1, 5, 0x4E84AC},
                   {5, 2, 0x508BB3},
                   {5, 9, 0x4D83AB}}}),
    [](const testing::TestParamInfo<StyleCase>& info) { return info.param.name; });

// Walks whole rows and columns instead of a few samples, because the doubtful spots of a one-pixel
// bevel are its ends: which side owns each corner, and whether anything spills into the second
// ring.
TEST(ThinRaised, UpDrawsOnlyTheOutermostRing)
{
    PainterRig rig(StyleThinRaised);
    apply(rig, Up);
    const int w = rig.width();
    const int h = rig.height();
    for (int x = 0; x < w; ++x) {
        // The highlight stops at column 58. The top right corner, column 59, belongs to the shadow
        // side.
        EXPECT_EQ(rig.pixel(x, 0), x <= w - 2 ? kHighlight : kShadow) << "row 0, x " << x;
        EXPECT_EQ(rig.pixel(x, h - 1), kShadow) << "row H-1, x " << x;
        // Column 0 is skipped because row 1 starts on the highlighted left edge. From there on the
        // row must be plain face up to the shadow in the last column.
        if (x > 0) {
            EXPECT_EQ(rig.pixel(x, 1), x == w - 1 ? kShadow : kFace) << "row 1, x " << x;
        }
    }
    for (int y = 0; y < h; ++y) {
        // Mirrors the top row: the left edge is highlighted down to row 28, and the bottom left
        // corner is shadow.
        EXPECT_EQ(rig.pixel(0, y), y <= h - 2 ? kHighlight : kShadow) << "column 0, y " << y;
        EXPECT_EQ(rig.pixel(w - 1, y), kShadow) << "column W-1, y " << y;
        // Row 0 is skipped here because that pixel is part of the highlighted top edge; the last
        // row is part of the bottom shadow.
        if (y > 0) {
            EXPECT_EQ(rig.pixel(1, y), y == h - 1 ? kShadow : kFace) << "column 1, y " << y;
        }
    }
}

// Every pixel of the two outer rings keeps the face.
void expectNoFrame(const PainterRig& rig, const std::string& what)
{
    const int w = rig.width();
    const int h = rig.height();
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // On a 60 x 30 button this selects columns 0, 1, 58 and 59 and rows 0, 1, 28 and 29,
            // which is 1800 - 56 * 26 = 344 pixels. Two rings are needed because style 12's frame
            // is two pixels deep.
            const bool ring = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            if (ring) {
                // ASSERT leaves this helper at the first wrong pixel, which avoids hundreds of
                // messages for one stray frame. It returns from the helper alone, so the caller's
                // loop still goes on to the next style.
                ASSERT_EQ(rig.pixel(x, y), kFace) << what << " at (" << x << ", " << y << ")";
            }
        }
    }
}

// Covers the resting state, neither hovered nor pushed; pushing alone does bring up a frame in
// these styles. The full ring matters for the oval, whose ellipse meets the edges at their middles
// and would be missed by a check of the corners.
TEST(HoverStyles, NoFrameWithoutHover)
{
    for (std::int32_t type : {StyleHoverThin, StyleHoverBevel, StyleHoverHighlight, StyleOval}) {
        // A new rig for each style, so that a frame left by one cannot be mistaken for the next
        // one's.
        PainterRig rig(type);
        apply(rig, Up);
        // The number goes into the failure message, as the loop would otherwise hide which style
        // failed.
        expectNoFrame(rig, "style " + std::to_string(type));
    }
}

} // namespace
} // namespace button::rendertest
