/*
 * Follows the button from construction through initialising, showing, hiding and terminating, and
 * checks which steps may draw or call the host. Show is the turning point: it derives the colours,
 * paints, and for StyleTransparent makes the background surface or captures into it again.
 * CaptureBackground borrows the parent's surface, collapses the control so that the parent can
 * repaint beneath it, copies the pixels, and puts height and surface back. The capture tests
 * record host calls in order and make single steps fail, to show what is still undone afterwards.
 */
#include "button/model/tests/button_fixture.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace button {
namespace {

using Calls = std::vector<std::string>;

// The constructor must not touch the host. Drawing is already allowed, but the type is 0 and the
// button is disabled until InitProperties or ReadProperties fills the state.
TEST_F(ButtonTest, CreationAllowsDrawingAndNothingElse)
{
    const ButtonState& s = button.state();
    EXPECT_EQ(s.RefreshEnabled, kTrue);
    EXPECT_EQ(s.ButtonType, 0);
    EXPECT_EQ(s.Enabled, kFalse);
    EXPECT_EQ(s.BackgroundDC, 0u);
    EXPECT_TRUE(host.calls().empty());
}

// The caption comes from the host, but its access key is not passed on yet, and nothing is painted
// before the control has a size and is shown.
TEST_F(ButtonTest, InitialiseDrawsNothingAndTakesSystemColoursAsRgb)
{
    host.setClientSize(100, 30);
    button.InitProperties();
    const ButtonState& s = button.state();
    EXPECT_TRUE(painter.states.empty());
    EXPECT_TRUE(host.calls({"setAccessKeys"}).empty());
    EXPECT_EQ(s.Caption, "FacetButton1");
    EXPECT_EQ(s.ButtonType, StyleDoubleBevel);
    EXPECT_EQ(s.ColorScheme, SchemeSystem);
    // The colour is stored as the resolved value and not as a system colour code, so a later
    // change of the system colours does not alter this field.
    EXPECT_EQ(s.BackColor, 0xC8D0D4u);
    EXPECT_EQ(s.BackOver, 0xC8D0D4u);
    EXPECT_EQ(s.ForeColor, 0u);
    EXPECT_EQ(s.MaskColor, 0xC0C0C0u);
    EXPECT_EQ(s.Enabled, kTrue);
    EXPECT_EQ(s.ShowFocusRect, kTrue);
    EXPECT_EQ(s.UseMaskColor, kTrue);
    EXPECT_EQ(host.currentFont().face, "MS Sans Serif");
}

TEST_F(ButtonTest, ShowDerivesAndDrawsUp)
{
    host.setClientSize(100, 30);
    button.InitProperties();
    button.Resize();
    // Drops the paint that Resize made, so the steps below belong to Show alone.
    forget();
    // Changed after everything else has run, so the new face colour can reach the state only if
    // Show reads the system colours again.
    host.setSystemColor(SystemColor::ButtonFace, 0x336699);
    button.Show();
    EXPECT_EQ(button.state().FaceColor, 0x336699u);
    EXPECT_EQ(steps(), (Calls{"derive", "paint:0"}));
}

// Show turns drawing back on even after DisableRefresh. The caption set in between is kept in the
// state and appears in a single paint, with no replay of skipped ones.
TEST_F(ButtonTest, HideStopsDrawingAndShowStartsAgain)
{
    showAt(100, 30);
    button.DisableRefresh();
    button.Hide();
    button.setCaption("Hidden");
    EXPECT_TRUE(painter.states.empty());
    button.Show();
    EXPECT_EQ(painter.captions, (std::vector<std::string>{"Hidden"}));
}

// For the other styles Show neither makes a surface nor asks for the parent's, so Terminate must
// cope with having no surface to release.
TEST_F(ButtonTest, OtherStylesNeverMakeABackgroundSurface)
{
    showAt(100, 30);
    EXPECT_EQ(button.backgroundSurface(), nullptr);
    EXPECT_TRUE(host.calls({"acquireParentSurface"}).empty());
    button.Terminate();
    EXPECT_EQ(button.state().RefreshEnabled, kFalse);
    EXPECT_EQ(button.state().BackgroundDC, 0u);
}

class TransparentTest : public ButtonTest {
protected:
    void SetUp() override
    {
        host.setClientSize(100, 30);
        button.InitProperties();
        // Set directly in the state, so no setter draws or captures. SetUp stops short of Show,
        // which leaves the first Show, the one that makes the surface, to each test.
        button.state().ButtonType = StyleTransparent;
        button.Resize();
    }
};

// The surface takes the client size at the time of the first Show. The three handles are filled
// together here and cleared together by Terminate.
TEST_F(TransparentTest, FirstShowMakesSurfaceOfClientSize)
{
    button.Show();
    const ButtonState& s = button.state();
    ASSERT_NE(button.backgroundSurface(), nullptr);
    EXPECT_EQ(button.backgroundSurface()->width(), 100);
    EXPECT_EQ(button.backgroundSurface()->height(), 30);
    EXPECT_NE(s.BackgroundDC, 0u);
    EXPECT_NE(s.BackgroundBitmap, 0u);
    EXPECT_NE(s.PriorBitmap, 0u);
}

TEST_F(TransparentTest, LaterShowsCaptureIntoTheSameSurface)
{
    button.Show();
    const platform::Surface* surface = button.backgroundSurface();
    // A copy and not a reference; a reference would follow the live state and make the comparisons
    // below always true.
    const ButtonState first = button.state();
    host.setClientSize(120, 40);
    button.Resize();
    button.Hide();
    forget();
    button.Show();
    EXPECT_EQ(button.backgroundSurface(), surface);
    EXPECT_EQ(surface->width(), 100);
    EXPECT_EQ(surface->height(), 30);
    EXPECT_EQ(button.state().BackgroundDC, first.BackgroundDC);
    EXPECT_EQ(button.state().BackgroundBitmap, first.BackgroundBitmap);
    EXPECT_EQ(button.state().PriorBitmap, first.PriorBitmap);
    // Counted since forget, so the second Show did capture again, into a surface that stays 100 x
    // 30 although the control is now 120 x 40.
    EXPECT_EQ(host.calls({"acquireParentSurface"}).size(), 1u);
}

TEST_F(TransparentTest, SwitchedToAfterFirstShowHasNoSurfaceUntilNextShow)
{
    button.state().ButtonType = StyleDoubleBevel;
    button.Show();
    button.setButtonType(StyleTransparent);
    EXPECT_EQ(button.backgroundSurface(), nullptr);
    // The single call comes from setButtonType, as Show under StyleDoubleBevel makes none. The
    // switch tries a capture, but only the next Show creates a surface to hold one.
    EXPECT_EQ(host.calls({"acquireParentSurface"}).size(), 1u);
    button.Show();
    EXPECT_NE(button.backgroundSurface(), nullptr);
}

// After Terminate the state must hold no handle of the released surface, and drawing is off, so a
// late setter cannot paint with them.
TEST_F(TransparentTest, TerminationReleasesTheSurface)
{
    button.Show();
    button.Terminate();
    EXPECT_EQ(button.backgroundSurface(), nullptr);
    EXPECT_EQ(button.state().BackgroundDC, 0u);
    EXPECT_EQ(button.state().BackgroundBitmap, 0u);
    EXPECT_EQ(button.state().PriorBitmap, 0u);
    EXPECT_EQ(button.state().RefreshEnabled, kFalse);
}

TEST_F(TransparentTest, TerminationBeforeShowReleasesNothing)
{
    EXPECT_NO_THROW(button.Terminate());
    EXPECT_EQ(button.backgroundSurface(), nullptr);
}

// A parent with a 4-pixel frame and a 23-pixel title bar: window 300 x 200,
// client 292 x 169, the control at screen (110, 160), the parent at (100, 130).
class CaptureTest : public TransparentTest {
protected:
    void SetUp() override
    {
        // The base SetUp comes first; it sets the 100 x 30 client size that the window rectangle
        // below has to match.
        TransparentTest::SetUp();
        host.setParentWindowRectValue({100, 130, 400, 330});
        host.setParentClientRectValue({0, 0, 292, 169});
        host.setWindowRectValue({110, 160, 210, 190});
        platform::Surface& parent = host.parentSurface();
        parent.resize(292, 169);
        for (int y = 0; y < 169; ++y) {
            for (int x = 0; x < 292; ++x) {
                // The colour records the pixel's own coordinates, so a copied pixel tells where it
                // came from. Those the tests read have x and y below 256 and fit a colour channel.
                parent.setPixel(x, y, platform::rgb(x, y, 7));
            }
        }
    }
};

TEST_F(CaptureTest, CopiesParentPixelsUnderTheControl)
{
    button.Show();
    const platform::Surface& background = *button.backgroundSurface();
    // border 4, x = 110 - 100 - 4 = 6, y = 160 - 130 - (200 - 169 - 4) = 3.
    EXPECT_EQ(background.pixel(0, 0), platform::rgb(6, 3, 7));
    // The far corner proves the offset holds across the copy: 6 + 99 = 105 and 3 + 29 = 32.
    EXPECT_EQ(background.pixel(99, 29), platform::rgb(105, 32, 7));
}

// The height goes to 0 before events are processed, so that the parent can repaint the area the
// control covered. It returns afterwards as 450 twips, which is 30 pixels x 15. The parent's
// surface is acquired first and released last.
TEST_F(CaptureTest, StepsInOrderWithResizeSuppressed)
{
    button.Show();
    forget();
    bool suppressedWhileEventsRun = false;
    int clientHeightWhileEventsRun = -1;
    // Mimics a host that reports each size change. Without the suppression flag, Resize would take
    // in the height of 0 and lay out the caption for it.
    host.onResize = [&] { button.Resize(); };
    host.onProcessEvents = [&] {
        suppressedWhileEventsRun = button.state().ResizeSuppressed != kFalse;
        clientHeightWhileEventsRun = host.clientRect().bottom;
    };
    const ButtonState before = button.state();
    button.CaptureBackground();
    EXPECT_EQ(
        host.calls({"acquireParentSurface", "setHeight", "processPendingEvents", "windowRect",
                    "parentWindowRect", "parentClientRect", "setHeight", "releaseParentSurface"}),
        (Calls{"acquireParentSurface", "setHeight:0", "processPendingEvents", "windowRect",
               "parentWindowRect", "parentClientRect", "setHeight:450", "releaseParentSurface"}));
    EXPECT_TRUE(suppressedWhileEventsRun);
    EXPECT_EQ(clientHeightWhileEventsRun, 0);
    EXPECT_EQ(button.state().ResizeSuppressed, kFalse);
    // The collapse must leave no trace in the state: size, focus rectangle and caption are as they
    // were before the capture.
    EXPECT_EQ(button.state().ClientHeight, before.ClientHeight);
    EXPECT_EQ(button.state().FocusRect, before.FocusRect);
    EXPECT_EQ(button.state().CaptionRect, before.CaptionRect);
    EXPECT_EQ(host.parentSurfacesHeld(), 0);
}

// The copy is bounded by the surface made at the first Show, not by the control, so 120 x 40 still
// fills only 100 x 30.
TEST_F(CaptureTest, LargerControlFillsOnlyTheSurface)
{
    button.Show();
    host.setClientSize(120, 40);
    button.Resize();
    button.CaptureBackground();
    EXPECT_EQ(button.backgroundSurface()->width(), 100);
    EXPECT_EQ(button.backgroundSurface()->pixel(99, 29), platform::rgb(105, 32, 7));
}

class CaptureFailureTest : public CaptureTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CaptureFailureTest, IgnoresTheFailureAndRunsEveryOtherStep)
{
    button.Show();
    forget();
    // Set after the first Show, so the surface already exists and only the second capture meets
    // the failure.
    host.failOn(GetParam());
    EXPECT_NO_THROW(button.CaptureBackground());
    EXPECT_EQ(button.state().ResizeSuppressed, kFalse);
    // A std::string, so that the comparisons below are by text; two const char pointers would be
    // compared by address.
    const std::string failing = GetParam();
    // A failed conversion skips the height it was computing.
    EXPECT_EQ(host.calls({"setHeight"}).size(), failing == "scaleY" ? 1u : 2u);
    EXPECT_EQ(host.calls({"parentClientRect"}).size(), 1u);
    // Every failure before the release must still lead to it. Only when the release itself fails
    // does the host go on counting the surface as held.
    EXPECT_EQ(host.parentSurfacesHeld(), failing == "releaseParentSurface" ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, CaptureFailureTest,
                         ::testing::Values("setHeight", "processPendingEvents", "windowRect",
                                           "parentWindowRect", "parentClientRect", "scaleY",
                                           "releaseParentSurface"),
                         [](const auto& info) { return std::string(info.param); });

// Only the host's own failure is a skipped step; a fault of the program is not hidden.
TEST_F(CaptureTest, AFailureThatIsNotTheHostsReachesTheCaller)
{
    button.Show();
    host.onProcessEvents = [] { throw std::logic_error("a handler's own fault"); };
    EXPECT_THROW(button.CaptureBackground(), std::logic_error);
}

TEST_F(CaptureTest, WithoutParentSurfaceNothingIsCopiedOrReleased)
{
    button.Show();
    // A marker colour: if it is still there after the failed capture, nothing was copied over it.
    button.backgroundSurface()->clear(0x123456);
    forget();
    host.failOn("acquireParentSurface");
    EXPECT_NO_THROW(button.CaptureBackground());
    EXPECT_TRUE(host.calls({"releaseParentSurface"}).empty());
    EXPECT_EQ(button.backgroundSurface()->pixel(0, 0), 0x123456u);
}

// Making the surface needs the host's draw context, and unlike a failed capture step this error
// reaches the caller. No half-made surface may stay behind.
TEST_F(TransparentTest, ShowFailsWhenTheHostSurfaceIsUnreachable)
{
    host.failOn("drawContext");
    EXPECT_THROW(button.Show(), button::HostError);
    EXPECT_EQ(button.backgroundSurface(), nullptr);
}

} // namespace
} // namespace button
