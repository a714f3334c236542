/*
 * Follows a hover from the pointer's arrival to its leaving. A Move without buttons over the
 * control's own window starts the timer, sets IsOver and raises MouseOver; leaving is noticed by
 * OverTimerTick, which stops the timer, redraws and raises MouseOut. The tests place the pointer
 * through the window the fake host reports, so the coordinates given to Move do not decide whether
 * it is over.
 */
#include "button/input/tests/input_fixture.h"

#include <array>

namespace button {
namespace {

using button::ButtonEventId;

TEST_F(InputTest, ArrivalRaisesMouseOverOnceAndFurtherMovesNothing)
{
    pointerOver();
    EXPECT_EQ(logOf([&] {
                  input.Move(0, 0, 1, 1);
                  input.Move(0, 0, 2, 1);
                  input.Move(0, 0, 3, 1);
              }),
              (Log{"MouseMove 0 0 1 1", "setOverTimerEnabled:true", "paint:up+over", "MouseOver",
                   "MouseMove 0 0 2 1", "MouseMove 0 0 3 1"}));
    EXPECT_TRUE(host.overTimerEnabled());
}

TEST_F(InputTest, MouseOutComesFromTheFirstTickThatFindsThePointerElsewhere)
{
    hover();
    // A tick that still finds the pointer over the button changes nothing and draws nothing.
    EXPECT_EQ(logOf([&] { input.OverTimerTick(); }), Log{});
    // Another window over the control counts as leaving it.
    pointerAway();
    EXPECT_EQ(logOf([&] { input.Move(0, 0, 3, 3); }), (Log{"MouseMove 0 0 3 3"}));
    EXPECT_EQ(state().IsOver, kTrue);
    EXPECT_EQ(logOf([&] { input.OverTimerTick(); }),
              (Log{"setOverTimerEnabled:false", "paint:up", "MouseOut"}));
    EXPECT_EQ(state().IsOver, kFalse);
    EXPECT_FALSE(host.overTimerEnabled());
}

TEST_F(InputTest, TickAfterALeftDragStillEndsTheHoverWithMouseOut)
{
    // The hover begins before the press and must outlast the whole drag, or the container would
    // get a MouseOver with no matching MouseOut.
    hover();
    input.Press(1, 0, 5, 5);
    input.Move(1, 0, 6, 5);
    input.Release(1, 0, 6, 5);
    pointerAway();
    EXPECT_EQ(logOf([&] { input.OverTimerTick(); }),
              (Log{"setOverTimerEnabled:false", "paint:up", "MouseOut"}));
}

TEST_F(InputTest, TickDuringTheClickHandlersModalLoopEndsTheHover)
{
    hover();
    input.Press(1, 0, 5, 5);
    input.Release(1, 0, 5, 5);
    // The container's handler opens a dialog; the pointer is over it.
    onEvent = [&](ButtonEventId id, button::ButtonEventArgs&) {
        if (id == ButtonEventId::Click) {
            pointerAway();
            input.OverTimerTick();
        }
    };
    // The tick runs inside the Click handler, before Click() returns. The click's drawing still
    // carries the hover flag because it precedes the event.
    EXPECT_EQ(logOf([&] { input.Click(); }),
              (Log{"paint:up+over", "repaint", "Click", "setOverTimerEnabled:false", "paint:up",
                   "MouseOut"}));
}

struct WindowCase {
    const char* name;
    button::Handle found;
    bool over;
};

const std::array<WindowCase, 3> kWindows = {{
    {"the control's own window", InputTest::kOwnWindow, true},
    {"another window (child, parent or one on top)", InputTest::kOtherWindow, false},
    {"no window", 0, false},
}};

TEST_F(InputTest, CursorIsOverTheControlOnlyWhenTheWindowAtThePointerIsItsOwn)
{
    host.setPointerPositionValue({310, 205});
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.name);
        host.setWindowUnderPointer(c.found);
        host.clearCalls();
        EXPECT_EQ(input.IsCursorOverControl(), c.over);
        // Each check asks the host afresh, and the pointer's screen position must reach windowAt
        // unchanged.
        EXPECT_EQ(
            host.calls({"pointerPosition", "windowAt", "windowHandle"}),
            (std::vector<std::string>{"pointerPosition", "windowAt:310,205", "windowHandle"}));
    }
}

} // namespace
} // namespace button
