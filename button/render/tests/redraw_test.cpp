// Tests the drawing half of Redraw: what each branch draws, which caption look
// and focus mark each style uses, and that every field it borrows is put back.
#include "button/render/tests/painter_rig.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace button::rendertest {
namespace {

constexpr RgbColor kIconColor = 0x2040A0; // dark: red + green + blue = 352
// Written into CaptionState before a drawing. If it is still there afterwards, the drawing
// reported no caption look.
constexpr std::uint8_t kNoLook = 0xEE;

// Copies the surface's buffer as one run of width times height pixels, widening the width first so
// that the product is computed in ptrdiff_t.
std::vector<platform::Color> pixelsOf(const platform::Surface& s)
{
    return {s.data(), s.data() + static_cast<std::ptrdiff_t>(s.width()) * s.height()};
}

// True only if nothing but the face was drawn. The tests that use it set no picture, so a caption,
// frame or focus mark would each show up here.
bool onlyFace(const PainterRig& rig)
{
    for (int y = 0; y < rig.height(); ++y) {
        for (int x = 0; x < rig.width(); ++x) {
            if (rig.pixel(x, y) != kFace) {
                return false;
            }
        }
    }
    return true;
}

// The rig has already drawn the button up, so this request matches the recorded one and needs
// force to draw again.
TEST(Redraw, UnchangedRequestWithoutForceDrawsNothing)
{
    PainterRig rig(StyleOutlinedBevel);
    rig.host.clearCalls();
    rig.button.Redraw(StateUp, false);
    EXPECT_TRUE(rig.host.calls({"clear", "drawContext"}).empty());
}

TEST(Redraw, ChangedCaptionDrawsWithoutForce)
{
    PainterRig rig(StyleOutlinedBevel);
    // Set straight in the record and not through the setter, so it is Redraw's own comparison with
    // LastCaption that has to notice the change.
    rig.state().Caption = "Open";
    rig.host.clearCalls();
    rig.button.Redraw(StateUp, false);
    EXPECT_EQ(rig.host.calls({"clear"}).size(), 1u);
    EXPECT_EQ(rig.state().LastCaption, "Open");
}

// A request that is turned down must not count as drawn. If it were recorded as StateDown, the
// later unforced StateUp request would look like a change and draw.
TEST(Redraw, GuardsKeepTheLastDrawingRecorded)
{
    PainterRig rig(StyleOutlinedBevel);
    rig.state().RefreshEnabled = kFalse;
    rig.host.clearCalls();
    rig.button.Redraw(StateDown, true);
    EXPECT_TRUE(rig.host.calls({"clear"}).empty());
    EXPECT_EQ(rig.state().LastState, StateUp);

    // Drawing on again: a request without force compares with the old record.
    rig.state().RefreshEnabled = kTrue;
    rig.button.Redraw(StateUp, false);
    EXPECT_TRUE(rig.host.calls({"clear"}).empty());

    // An empty client area stops the drawing in the same way, even with force, and again leaves
    // LastState alone.
    rig.state().ClientHeight = 0;
    rig.button.Redraw(StateDown, true);
    EXPECT_TRUE(rig.host.calls({"clear"}).empty());
    EXPECT_EQ(rig.state().LastState, StateUp);
}

// With check box behaviour a true Value replaces the requested up state. The pushed look shows as
// shadow at (1, 1), where the raised bevel has highlight.
TEST(Redraw, CheckBoxValueForcesTheDownLook)
{
    PainterRig rig(StyleOutlinedBevel);
    rig.state().CheckBoxBehaviour = kTrue;
    rig.state().Value = kTrue;
    rig.draw(StateUp);
    EXPECT_EQ(rig.state().LastState, StateDown);
    EXPECT_EQ(rig.pixel(1, 1), kShadow);
}

TEST(Redraw, DisabledWinsOverTheDownState)
{
    PainterRig rig(StyleOutlinedBevel);
    rig.button.setPictureNormal(squareIcon(8, kIconColor));
    rig.state().Enabled = kFalse;
    rig.draw(StateDown);
    // Highlight here means the raised bevel, so the requested down state had no effect on a
    // disabled button.
    EXPECT_EQ(rig.pixel(1, 1), kHighlight);
    EXPECT_EQ(rig.state().CaptionState, CaptionDisabledEtched);
    // The etched picture: shadow at its place, highlight one pixel right and below.
    const ButtonState& s = rig.state();
    EXPECT_EQ(rig.pixel(s.PictureX, s.PictureY), kShadow);
    // The picture is 8 wide, so its shadow copy ends at offset 7. Offset 8 is reached only by the
    // highlight copy, which proves the shift of one pixel.
    EXPECT_EQ(rig.pixel(s.PictureX + 8, s.PictureY + 8), kHighlight);
}

TEST(Redraw, PictureFollowsTheBranch)
{
    struct Case {
        const char* name;
        std::uint8_t state;
        bool enabled;
        int offset;
    };
    const std::array<Case, 2> cases{{{"up", StateUp, true, 0}, {"down", StateDown, true, 1}}};
    for (const Case& c : cases) {
        PainterRig rig(StyleOutlinedBevel, 80, 40);
        rig.button.setPictureNormal(squareIcon(8, kIconColor));
        rig.draw(c.state);
        const ButtonState& s = rig.state();
        // Checks the first and last picture pixels and the face just beyond. Up, these are offsets
        // 0, 7 and 8; down, the picture moves by one pixel both ways and they become 1, 8 and 9.
        EXPECT_EQ(rig.pixel(s.PictureX + c.offset, s.PictureY + c.offset), kIconColor) << c.name;
        EXPECT_EQ(rig.pixel(s.PictureX + 7 + c.offset, s.PictureY + 7 + c.offset), kIconColor)
            << c.name;
        EXPECT_EQ(rig.pixel(s.PictureX + 8 + c.offset, s.PictureY + 8 + c.offset), kFace) << c.name;
    }
}

TEST(Redraw, PictureOnlyStyleDrawsFaceAndPictureInEveryState)
{
    // Branch 0 is up, 1 is down and 2 is disabled. Focus and hover are set in each of them, yet
    // neither may leave a trace in this style.
    for (unsigned branch = 0; branch < 3; ++branch) {
        PainterRig rig(StylePictureOnly);
        rig.state().HasFocus = kTrue;
        rig.state().IsOver = kTrue;
        rig.state().Enabled = toBool16(branch != 2);
        rig.draw(branch == 1 ? StateDown : StateUp);
        EXPECT_TRUE(onlyFace(rig)) << "branch " << branch;
    }
}

TEST(Redraw, UnknownStylesDrawFaceAndPictureOnly)
{
    for (std::int32_t type : {0, 16, -1, 15}) {
        for (bool enabled : {true, false}) {
            PainterRig rig(type);
            rig.state().HasFocus = kTrue;
            rig.state().Enabled = toBool16(enabled);
            rig.draw(StateUp);
            EXPECT_TRUE(onlyFace(rig)) << "type " << type << (enabled ? " up" : " disabled");
            // Value 15 is left out here because its down state does draw something, as the next
            // test shows.
            if (type != 15) {
                rig.draw(StateDown);
                EXPECT_TRUE(onlyFace(rig)) << "type " << type << " down";
            }
        }
    }
}

TEST(Redraw, Value15DownIsStyleOnesDownLook)
{
    PainterRig fifteen(15);
    PainterRig one(StyleOutlinedBevel);
    fifteen.state().HasFocus = kTrue;
    one.state().HasFocus = kTrue;
    fifteen.draw(StateDown);
    one.draw(StateDown);
    EXPECT_EQ(pixelsOf(fifteen.host.surface()), pixelsOf(one.host.surface()));
    // Equal surfaces alone would also pass if both styles drew nothing but the face; the shadow
    // pixel shows that a pushed bevel is there.
    EXPECT_EQ(fifteen.pixel(1, 1), kShadow);
}

// The drawing uses colours derived from BackOver, while the record must come out with those
// derived from BackColor. For 0xD7D7D7 the shadow is 0xD7 less 0x40, which is 0x97 per channel;
// the highlight would pass 255 and stops at 0xFF.
TEST(Redraw, CustomSchemeHoverDrawsWithBackOverAndPutsBackColorBack)
{
    PainterRig rig(StyleOutlinedBevel);
    rig.button.setColorScheme(SchemeCustom);
    rig.button.setBackColor(0xD7D7D7);
    rig.button.setBackOver(0x405060);
    rig.state().IsOver = kTrue;
    rig.draw(StateUp);
    EXPECT_EQ(rig.pixel(3, 3), 0x405060u);
    EXPECT_EQ(rig.pixel(1, 1), shifted(0x405060, 47));
    EXPECT_EQ(rig.pixel(-2, 1), shifted(0x405060, -64));
    const ButtonState& s = rig.state();
    EXPECT_EQ(s.BackColor, 0xD7D7D7u);
    EXPECT_EQ(s.FaceColor, 0xD7D7D7u);
    EXPECT_EQ(s.ShadowColor, 0x979797u);
    EXPECT_EQ(s.HighlightColor, 0xFFFFFFu);

    // Once the pointer has left, the face is BackColor again, so nothing of the hover drawing
    // carries over to the next one.
    rig.state().IsOver = kFalse;
    rig.draw(StateUp);
    EXPECT_EQ(rig.pixel(3, 3), 0xD7D7D7u);
}

// The host fails while the hover colour is borrowed, so BackColor and the face colour derived from
// it must be put back on the way out of an exception as well. Otherwise the button would keep its
// hover colour for good.
TEST(Redraw, FailedDrawingPutsBackColorBack)
{
    PainterRig rig(StyleOutlinedBevel);
    rig.button.setColorScheme(SchemeCustom);
    rig.button.setBackColor(0xD7D7D7);
    rig.button.setBackOver(0x405060);
    rig.state().IsOver = kTrue;
    rig.host.failOn("drawContext");
    EXPECT_THROW(rig.draw(StateUp), button::HostError);
    EXPECT_EQ(rig.state().BackColor, 0xD7D7D7u);
    EXPECT_EQ(rig.state().FaceColor, 0xD7D7D7u);
}

struct LookCase {
    std::int32_t buttonType;
    std::uint8_t up;
    std::uint8_t over;
    std::uint8_t down;
    std::uint8_t disabled;
};

// Value 10 never reports a caption look and 15 reports one only when down. Style 5 pushed leaves
// the look as it was, so CaptionState does not tell how that drawing showed its text.
TEST(Redraw, CaptionLookOfEachStyle)
{
    const std::array<LookCase, 15> cases{{
        {1, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {2, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {3, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledTinted},
        {4, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {5, CaptionUp, CaptionOver, kNoLook, CaptionDisabledFlat},
        {6, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledFlat},
        {7, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {8, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {9, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledFlat},
        {10, kNoLook, kNoLook, kNoLook, kNoLook},
        {11, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {12, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {13, CaptionUp, CaptionOver, CaptionDown, CaptionDisabledEtched},
        {14, CaptionUp, CaptionOver, CaptionDownShadowed, CaptionDisabledCarved},
        {15, kNoLook, kNoLook, CaptionDown, kNoLook},
    }};
    for (const LookCase& c : cases) {
        PainterRig rig(c.buttonType);
        auto lookAfter = [&](bool over, std::uint8_t state, bool enabled) {
            // The marker is written anew before each drawing. Otherwise the look left by the
            // drawing before could pass for one set by this drawing.
            rig.state().CaptionState = kNoLook;
            rig.state().IsOver = toBool16(over);
            rig.state().Enabled = toBool16(enabled);
            rig.draw(state);
            return rig.state().CaptionState;
        };
        EXPECT_EQ(lookAfter(false, StateUp, true), c.up) << "style " << c.buttonType;
        EXPECT_EQ(lookAfter(true, StateUp, true), c.over) << "style " << c.buttonType;
        EXPECT_EQ(lookAfter(false, StateDown, true), c.down) << "style " << c.buttonType;
        EXPECT_EQ(lookAfter(false, StateUp, false), c.disabled) << "style " << c.buttonType;
    }
}

struct FocusCase {
    std::int32_t buttonType;
    bool up;
    bool down;
};

// Draws each style with and without focus and compares one row of pixels, so the table does not
// depend on what the mark looks like.
TEST(Redraw, FocusMarkOfEachStyle)
{
    const std::array<FocusCase, 14> cases{{
        {1, true, true},
        {2, false, false}, // only the default branch, below
        {3, false, false},
        {4, false, false},
        {5, false, false},
        {6, true, true},
        {7, true, true},
        {8, true, true},
        {9, true, true},
        {10, false, false},
        {11, true, true},
        {12, true, true},
        {13, false, false},
        {14, true, true},
    }};
    // The focus rectangle's top edge, with and without focus.
    auto topEdge = [](PainterRig& rig, bool focus, std::uint8_t state, bool enabled) {
        rig.state().HasFocus = toBool16(focus);
        rig.state().Enabled = toBool16(enabled);
        rig.draw(state);
        const platform::Rect& f = rig.state().FocusRect;
        std::vector<platform::Color> row;
        // Reads only the top row of FocusRect. Style 5 marks focus with its own frame elsewhere,
        // so it counts as false in the table.
        for (int x = f.left; x < f.right; ++x) {
            row.push_back(rig.pixel(x, f.top));
        }
        return row;
    };
    for (const FocusCase& c : cases) {
        PainterRig rig(c.buttonType);
        // Each call sets focus and enabled itself before it draws, so the order in which the two
        // sides of the comparison are evaluated does not matter.
        EXPECT_EQ(topEdge(rig, true, StateUp, true) != topEdge(rig, false, StateUp, true), c.up)
            << "style " << c.buttonType << " up";
        EXPECT_EQ(topEdge(rig, true, StateDown, true) != topEdge(rig, false, StateDown, true),
                  c.down)
            << "style " << c.buttonType << " down";
        // Disabled, no style in the table may show the mark, whatever its entries for up and down
        // say.
        EXPECT_EQ(topEdge(rig, true, StateUp, false), topEdge(rig, false, StateUp, false))
            << "style " << c.buttonType << " disabled";
    }
    // Style 2 shows the mark only while the host reports the button as the default one, so it is
    // false in the table and tested here with that value on, up as well as down.
    PainterRig doubleBevel(StyleDoubleBevel);
    doubleBevel.host.setDisplayAsDefault(true);
    for (std::uint8_t state : {StateUp, StateDown}) {
        EXPECT_NE(topEdge(doubleBevel, true, state, true), topEdge(doubleBevel, false, state, true))
            << "style 2 default, state " << int(state);
    }
}

} // namespace
} // namespace button::rendertest
