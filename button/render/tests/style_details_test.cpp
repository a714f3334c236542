// Tests the style drawings that do more than place pixels: style 14's bold
// default caption, style 4's borrowed face colour, style 5's own caption
// frame and pushed text, style 11's background, and the editor's Save button.
#include "button/render/tests/painter_rig.h"

#include <gtest/gtest.h>

#include <string>

namespace button::rendertest {
namespace {

// Red is the low byte, so this is blue 0x20, green 0x40, red 0xA0. Because the channels differ, a
// grey conversion that swapped red and blue would show: 9.6 + 37.76 + 17.6 gives 65 instead of 89.
constexpr RgbColor kIconColor = 0x2040A0; // dark: red + green + blue = 352
// Put into CaptionState before a draw; if the value is still there afterwards, the draw did not
// write the field.
constexpr std::uint8_t kNoLook = 0xEE;

TEST(FramedGradient, DefaultButtonCaptionIsBoldAndTheFontComesBack)
{
    PainterRig plain(StyleFramedGradient);
    PainterRig asDefault(StyleFramedGradient);
    asDefault.host.setDisplayAsDefault(true);
    // Empties the call log after the setup, so the counts at the end cover just the one draw.
    asDefault.host.clearCalls();
    plain.draw(StateUp);
    asDefault.draw(StateUp);

    // The bold test font is wider, so the centred caption starts further left.
    const platform::Rect caption = plain.state().CaptionRect;
    const int row = caption.top + 2;
    // Looks for exact black, so the greys of the frame and gradient on this row are not taken for
    // text.
    auto firstTextColumn = [row](const PainterRig& rig) {
        for (int x = 0; x < rig.width(); ++x) {
            if (rig.pixel(x, row) == 0x000000) {
                return x;
            }
        }
        return -1;
    };
    EXPECT_EQ(firstTextColumn(plain), caption.left);
    EXPECT_LT(firstTextColumn(asDefault), caption.left);

    // The bold caption leaves nothing behind on the button: its font flag is off, refreshing is on
    // again, and CaptionRect equals the plain button's although the bold text is wider.
    EXPECT_FALSE(asDefault.button.FontBold());
    EXPECT_EQ(asDefault.state().RefreshEnabled, kTrue);
    EXPECT_EQ(asDefault.state().CaptionRect, caption);
    // Drawn in the host's bold face, without changing the button's font.
    EXPECT_TRUE(asDefault.host.calls({"setFont"}).empty());
    EXPECT_EQ(asDefault.host.calls({"boldDrawContext"}).size(), 1u);
}

TEST(FramedGradient, FailedBoldCaptionLeavesDrawingOn)
{
    PainterRig rig(StyleFramedGradient);
    rig.host.setDisplayAsDefault(true);
    rig.host.failOn("boldDrawContext");
    // The host's error passes out of the draw, so RefreshEnabled has to be restored on the error
    // path as well as on the normal one.
    EXPECT_THROW(rig.draw(StateUp), button::HostError);
    EXPECT_EQ(rig.state().RefreshEnabled, kTrue);
    rig.host.clearFailures();
    rig.host.clearCalls();
    // The single clear counted below shows that this second draw really painted. The failure is
    // lifted first, or the bold call would throw again.
    rig.draw(StateUp);
    EXPECT_EQ(rig.host.calls({"clear"}).size(), 1u);
}

TEST(RoundedBevel, PushedCaptionTakesItsEffectFromThePushedFace)
{
    PainterRig rig(StyleRoundedBevel);
    rig.button.setSpecialEffect(EffectShadowed);
    rig.draw(StateDown);
    const platform::Rect& down = rig.state().CaptionRectDown;
    // The shadow copy sits one pixel right of and below CaptionRectDown.
    EXPECT_EQ(rig.pixel(down.left + 5, down.top + 10), shifted(shifted(kShadow, -16), -40));
    EXPECT_EQ(rig.pixel(down.left, down.top), kLight);
    // The pushed face is borrowed for the caption effect alone; the stored bright colour still
    // derives from the normal face.
    EXPECT_EQ(rig.state().BrightFaceColor, shifted(kFace, 48));
}

TEST(Etched, CaptionFrameMarksFocus)
{
    PainterRig rig(StyleEtched);
    const ButtonState& s = rig.state();
    rig.state().HasFocus = kTrue;
    rig.draw(StateUp);
    // Computed after the draw, from the caption's measured place. For a 20 x 10 caption at (20,
    // 10) the frame runs from (18, 9) to (41, 20): one blank column on either side of the text,
    // and no blank row above or below.
    const int left = s.CaptionRect.left - 2;
    const int top = s.CaptionRect.top - 1;
    const int right = left + s.CaptionWidth + 3;
    const int bottom = top + s.CaptionHeight + 1;
    for (const platform::Point p :
         {platform::Point{left, top}, platform::Point{right, top}, platform::Point{left, bottom},
          platform::Point{right, bottom}, platform::Point{left, top + 5}}) {
        EXPECT_EQ(rig.pixel(p.x, p.y), 0xCC9999u) << "at (" << p.x << ", " << p.y << ")";
    }
    // The column just outside is still the interior colour, so the frame is one pixel thick there.
    EXPECT_EQ(rig.pixel(left - 1, top), 0xCCCCCCu);

    rig.state().ShowFocusRect = kFalse;
    // HasFocus is still set; clearing ShowFocusRect is enough to drop the frame, and this redraw
    // covers the old one.
    rig.draw(StateUp);
    EXPECT_EQ(rig.pixel(left, top), 0xCCCCCCu);
}

TEST(Etched, PushedTextStaysInPlaceWithoutEffects)
{
    PainterRig rig(StyleEtched);
    rig.button.setSpecialEffect(EffectEmbossed);
    rig.state().CaptionState = kNoLook;
    rig.draw(StateDown);
    const platform::Rect& up = rig.state().CaptionRect;
    // The text is found at CaptionRect, not CaptionRectDown, although the button is pushed.
    EXPECT_EQ(rig.pixel(up.left, up.top), rig.state().TextOverColor);
    // Where a moved copy or an effect copy would show, the pushed face stays.
    EXPECT_EQ(rig.pixel(up.left + 5, up.top + 10), 0x909090u);
    EXPECT_EQ(rig.pixel(up.left - 1, up.top - 1), 0x909090u);
    EXPECT_EQ(rig.state().CaptionState, kNoLook);
}

TEST(Transparent, BeforeTheFirstShowTheFaceStays)
{
    PainterRig rig(StyleTransparent, 60, 30, false);
    ASSERT_EQ(rig.button.backgroundSurface(), nullptr);
    rig.state().HasFocus = kTrue;
    rig.draw(StateUp);
    EXPECT_EQ(rig.pixel(0, 0), kFace);
    EXPECT_EQ(rig.pixel(-1, -1), kFace);
    const platform::Rect& caption = rig.state().CaptionRect;
    EXPECT_EQ(rig.pixel(caption.left, caption.top), 0x000000u);
    EXPECT_EQ(rig.state().CaptionState, CaptionUp);
}

TEST(Transparent, DrawsOverTheCapturedBackground)
{
    PainterRig rig(StyleTransparent, 60, 30, false);
    rig.host.parentSurface().resize(200, 100, 0x3366CC);
    // The 60 x 30 window lies wholly inside the parent, whose window and client rectangles
    // coincide, so no border shifts the copied area. All of this must be in place before Show,
    // which makes the capture.
    rig.host.setWindowRectValue({10, 10, 70, 40});
    rig.host.setParentWindowRectValue({0, 0, 200, 100});
    rig.host.setParentClientRectValue({0, 0, 200, 100});
    rig.button.Show();
    ASSERT_NE(rig.button.backgroundSurface(), nullptr);
    rig.draw(StateDown);
    EXPECT_EQ(rig.pixel(0, 0), 0x3366CCu);
    EXPECT_EQ(rig.pixel(-1, -1), 0x3366CCu);
    const platform::Rect& down = rig.state().CaptionRectDown;
    EXPECT_EQ(rig.pixel(down.left, down.top), rig.state().TextOverColor);
}

TEST(EditorSaveButton, IconIsGreyWhileDisabledAndMovesWhenPushed)
{
    PainterRig rig(StyleRoundedGradient, 193, 41);
    rig.button.setPictureNormal(squareIcon(32, kIconColor));
    const ButtonState& s = rig.state();
    // Red 0xA0, green 0x40, blue 0x20: N(48) = 48, N(37.76 + 48 + 3.52) = 89.
    constexpr RgbColor grey = 0x595959;

    // No draw call follows because setEnabled repaints by itself. The disabled icon moves one
    // pixel right and down, so its 32 columns run from PictureX + 1 to PictureX + 32.
    rig.button.setEnabled(false);
    EXPECT_EQ(rig.pixel(s.PictureX + 1, s.PictureY + 1), grey);
    EXPECT_EQ(rig.pixel(s.PictureX + 32, s.PictureY + 32), grey);
    EXPECT_NE(rig.pixel(s.PictureX, s.PictureY), grey);

    rig.button.setEnabled(true);
    EXPECT_EQ(rig.pixel(s.PictureX, s.PictureY), kIconColor);
    EXPECT_EQ(rig.pixel(s.PictureX + 31, s.PictureY + 31), kIconColor);

    // Pushing moves the icon by the same single pixel but keeps its colours.
    rig.draw(StateDown);
    EXPECT_EQ(rig.pixel(s.PictureX + 32, s.PictureY + 32), kIconColor);
    EXPECT_NE(rig.pixel(s.PictureX, s.PictureY), kIconColor);
}

} // namespace
} // namespace button::rendertest
