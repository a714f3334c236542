/*
 * Plays the host's mouse notifications against the control and compares the resulting events and
 * drawings in order. Press stores the Button value its handler left in LastMouseButton, and Click
 * and DoubleClick later consult that field because they receive no button themselves. Release only
 * draws the up look; the check-box toggle, the host refresh and the Click event belong to Click.
 * Whether a move counts as over the control depends on the window the fake host reports, not on
 * the coordinates.
 */
#include "button/input/tests/input_fixture.h"

#include <array>
#include <string_view>

namespace button {
namespace {

using button::ButtonEventId;

TEST_F(InputTest, LeftClickFromOutsideRaisesMoveOverDownUpClickAndOutOnlyOnTheNextTick)
{
    pointerOver();
    EXPECT_EQ(logOf([&] {
                  input.Move(0, 0, 10, 5);
                  input.Press(1, 0, 10, 5);
                  input.Release(1, 0, 10, 5);
                  // Release has already drawn the up look, and Click draws it once more before the
                  // refresh, hence the doubled entry in the log.
                  input.Click();
              }),
              (Log{"MouseMove 0 0 10 5", "setOverTimerEnabled:true", "paint:up+over", "MouseOver",
                   "MouseDown 1 0 10 5", "paint:down+over", "MouseUp 1 0 10 5", "paint:up+over",
                   "paint:up+over", "repaint", "Click"}));

    pointerAway();
    EXPECT_EQ(logOf([&] { input.Move(0, 0, 90, 5); }), (Log{"MouseMove 0 0 90 5"}));
    EXPECT_EQ(logOf([&] { input.OverTimerTick(); }),
              (Log{"setOverTimerEnabled:false", "paint:up", "MouseOut"}));
}

// The expected log covers press, release and click together; lastMouseButton is the value that
// must remain stored afterwards.
struct PressCase {
    const char* name;
    std::int16_t button;
    Log log;
    std::uint8_t lastMouseButton;
};

// Press, release and the host's click with each button, Shift 2 at (7.5, 3.25).
const std::array<PressCase, 4> kPressCases = {{
    {"left is pushed and clicks",
     1,
     {"MouseDown 1 2 7.5 3.25", "paint:down", "MouseUp 1 2 7.5 3.25", "paint:up", "paint:up",
      "repaint", "Click"},
     1},
    {"right is neither pushed nor redrawn nor clicks",
     2,
     {"MouseDown 2 2 7.5 3.25", "MouseUp 2 2 7.5 3.25"},
     2},
    {"middle is pushed but never clicks",
     4,
     {"MouseDown 4 2 7.5 3.25", "paint:down", "MouseUp 4 2 7.5 3.25", "paint:up"},
     4},
    {"left and right together are pushed but never click",
     3,
     {"MouseDown 3 2 7.5 3.25", "paint:down", "MouseUp 3 2 7.5 3.25", "paint:up"},
     3},
}};

TEST_F(InputTest, PressReleaseAndClickByButton)
{
    for (const PressCase& c : kPressCases) {
        SCOPED_TRACE(c.name);
        // Button is compared as a whole value, not bit by bit: 3 contains the left bit and is
        // pushed, yet Click goes on only when exactly 1 is stored. The host's click is sent in
        // every case, so the control itself has to ignore it.
        EXPECT_EQ(logOf([&] {
                      input.Press(c.button, 2, 7.5F, 3.25F);
                      input.Release(c.button, 2, 7.5F, 3.25F);
                      input.Click();
                  }),
                  c.log);
        EXPECT_EQ(state().LastMouseButton, c.lastMouseButton);
    }
}

struct ChangedButtonCase {
    const char* name;
    std::int16_t delivered;
    std::int16_t changedTo;
    Log log;
};

// The container's MouseDown handler rewrites Button; the control goes on with it.
const std::array<ChangedButtonCase, 2> kChangedButtonCases = {{
    {"left made right: no pushed look, no click", 1, 2, {"MouseDown 1 0 1 1", "MouseUp 1 0 1 1"}},
    {"right made left: pushed until the click, which it raises",
     2,
     1,
     {"MouseDown 2 0 1 1", "paint:down", "MouseUp 2 0 1 1", "paint:up", "repaint", "Click"}},
}};

TEST_F(InputTest, MouseDownHandlerThatChangesButtonDecidesThePressAndTheClick)
{
    for (const ChangedButtonCase& c : kChangedButtonCases) {
        SCOPED_TRACE(c.name);
        onEvent = [&](ButtonEventId id, button::ButtonEventArgs& args) {
            if (id == ButtonEventId::MouseDown) {
                args.button = c.changedTo;
            }
        };
        // Release still receives the delivered button. When right was made left, Release(2) draws
        // nothing, so the button stays pushed until Click finds the stored 1 and draws it up.
        EXPECT_EQ(logOf([&] {
                      input.Press(c.delivered, 0, 1, 1);
                      input.Release(c.delivered, 0, 1, 1);
                      input.Click();
                  }),
                  c.log);
        EXPECT_EQ(state().LastMouseButton, c.changedTo);
    }
}

TEST_F(InputTest, ButtonOutsideAByteIsAnOverflowBeforeAnythingIsDrawn)
{
    for (const std::int16_t bad : {256, -1}) {
        SCOPED_TRACE(bad);
        // Stands for an earlier left press. It must survive, because the range check throws before
        // the new value is stored; 256 and -1 lie just outside 0..255.
        state().LastMouseButton = 1;
        onEvent = [&](ButtonEventId, button::ButtonEventArgs& args) { args.button = bad; };
        host.clearCalls();
        EXPECT_THROW(input.Press(1, 0, 0, 0), OverflowError);
        EXPECT_EQ(log(), (Log{"MouseDown 1 0 0 0"}));
        EXPECT_EQ(state().LastMouseButton, 1);
    }
}

TEST_F(InputTest, DoubleClickReplaysALeftPressAndCapturesThePointerWithoutAClick)
{
    input.Press(1, 0, 20, 10);
    input.Release(1, 0, 20, 10);
    input.Click();
    // The replayed MouseDown has shift 0 and position 0, 0, not the 20, 10 of the first press,
    // since DoubleClick takes no arguments. Capturing the pointer lets the coming release reach
    // the control even from outside it.
    EXPECT_EQ(logOf([&] { input.DoubleClick(); }),
              (Log{"MouseDown 1 0 0 0", "paint:down", "capturePointer"}));
    EXPECT_EQ(logOf([&] { input.Release(1, 0, 20, 10); }), (Log{"MouseUp 1 0 20 10", "paint:up"}));
}

TEST_F(InputTest, DoubleClickAfterARightFirstPressDoesNothing)
{
    input.Press(2, 0, 20, 10);
    input.Release(2, 0, 20, 10);
    // LastMouseButton is 2 here, so not even a MouseDown is raised.
    EXPECT_EQ(logOf([&] { input.DoubleClick(); }), Log{});
}

TEST_F(InputTest, CheckBoxClickInvertsValueBeforeClickAndStaysPushedWhileTrue)
{
    button.setCheckBoxBehaviour(true);
    std::vector<bool> seen;
    onEvent = [&](ButtonEventId id, button::ButtonEventArgs&) {
        if (id == ButtonEventId::Click) {
            seen.push_back(button.Value());
        }
    };
    const auto click = [&] {
        input.Press(1, 0, 5, 5);
        input.Release(1, 0, 5, 5);
        input.Click();
    };
    // Value true turns every redraw into the pushed look.
    EXPECT_EQ(logOf(click), (Log{"MouseDown 1 0 5 5", "paint:down", "MouseUp 1 0 5 5", "paint:up",
                                 "paint:down", "repaint", "Click"}));
    // The button is already down and Value is still true, so neither press nor release changes the
    // look. Click then sets Value to false, and only that allows the up drawing.
    EXPECT_EQ(logOf(click),
              (Log{"MouseDown 1 0 5 5", "MouseUp 1 0 5 5", "paint:up", "repaint", "Click"}));
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    // A click's change of Value is no property write.
    EXPECT_TRUE(host.calls({"propertyChanged"}).empty());
}

TEST_F(InputTest, ClickWithoutCheckBoxBehaviourNeverChangesValue)
{
    for (int i = 0; i < 2; ++i) {
        input.Press(1, 0, 5, 5);
        input.Release(1, 0, 5, 5);
        input.Click();
    }
    EXPECT_FALSE(button.Value());
}

TEST_F(InputTest, DisabledButtonIgnoresClickAndAccessKey)
{
    button.setEnabled(false);
    // Stored directly so that the click would go through if the button were enabled; the disabled
    // state alone stops it.
    state().LastMouseButton = 1;
    EXPECT_EQ(logOf([&] {
                  input.Click();
                  input.AccessKey();
              }),
              Log{});
}

TEST_F(InputTest, AccessKeyClicksWithoutMouseEventsEvenAfterARightPress)
{
    button.setCheckBoxBehaviour(true);
    input.Press(2, 0, 1, 1);
    // The right press left 2 stored, which would block a click. AccessKey overwrites it with 1
    // first, and the toggled Value turns the drawing into the pushed look.
    EXPECT_EQ(logOf([&] { input.AccessKey(); }), (Log{"paint:down", "repaint", "Click"}));
    EXPECT_EQ(state().LastMouseButton, 1);
    EXPECT_TRUE(button.Value());
}

TEST_F(InputTest, DragWithTheLeftButtonShowsPushedOverAndUpOutside)
{
    pointerOver();
    EXPECT_EQ(logOf([&] { input.Press(1, 0, 5, 5); }), (Log{"MouseDown 1 0 5 5", "paint:down"}));
    pointerAway();
    EXPECT_EQ(logOf([&] { input.Move(1, 0, 95, 5); }), (Log{"MouseMove 1 0 95 5", "paint:up"}));
    pointerOver();
    EXPECT_EQ(logOf([&] { input.Move(1, 0, 6, 5); }),
              (Log{"MouseMove 1 0 6 5", "paint:down+over"}));
    // The hover flag was set just for the drawing above. A drag that began without a hover starts
    // none, so there was no timer switch and no MouseOver, and the next move without a button
    // counts as an arrival.
    EXPECT_EQ(state().IsOver, kFalse);
    // Back over without a button: a new arrival.
    input.Release(1, 0, 6, 5);
    EXPECT_EQ(logOf([&] { input.Move(0, 0, 6, 5); }),
              (Log{"MouseMove 0 0 6 5", "setOverTimerEnabled:true", "paint:up+over", "MouseOver"}));
}

TEST_F(InputTest, MovesWithRightMiddleOrSeveralButtonsOnlyRaiseMouseMove)
{
    pointerOver();
    for (const std::int16_t buttons : {2, 3, 4, 5}) {
        SCOPED_TRACE(buttons);
        host.clearCalls();
        input.Move(buttons, 1, 4, 4);
        EXPECT_EQ(log(), (Log{"MouseMove " + std::to_string(buttons) + " 1 4 4"}));
        // The pointer is not even looked up for these masks, although 3 and 5 include the left
        // bit; only no button or the left one alone leads to the hover or drag handling.
        EXPECT_TRUE(host.calls({"pointerPosition", "windowAt"}).empty());
    }
}

TEST_F(InputTest, FailingHostRefreshEndsTheClickAfterValueChanged)
{
    button.setCheckBoxBehaviour(true);
    state().LastMouseButton = 1;
    host.failOn("repaint");
    host.clearCalls();
    EXPECT_THROW(input.Click(), button::HostError);
    // The refresh comes after the toggle and the drawing but before the event, so its failure
    // suppresses Click and the new Value is not rolled back.
    EXPECT_EQ(log(), (Log{"paint:down", "repaint"}));
    EXPECT_TRUE(button.Value());
}

} // namespace
} // namespace button
