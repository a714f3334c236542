/*
 * Checks that focus and ambient notifications redraw the button in the look it last had, so a push
 * held by Space survives them, while the shared state record takes the new focus flag and face
 * colour.
 */
#include "button/input/tests/input_fixture.h"

namespace button {
namespace {

TEST_F(InputTest, FocusChangesRedrawInTheLastStateWithTheFocusFlag)
{
    EXPECT_EQ(logOf([&] { input.GotFocus(); }), (Log{"paint:up"}));
    EXPECT_EQ(state().HasFocus, kTrue);
    input.KeyDown(32, 0);
    // Losing the focus while Space is held leaves the button pushed.
    EXPECT_EQ(logOf([&] { input.LostFocus(); }), (Log{"paint:down"}));
    EXPECT_EQ(state().HasFocus, kFalse);
    EXPECT_EQ(state().LastState, StateDown);
}

TEST_F(InputTest, AmbientChangeDerivesColoursThenRedrawsInTheLastState)
{
    input.KeyDown(32, 0);
    host.setSystemColor(SystemColor::ButtonFace, 0x00FF00);
    host.clearCalls();
    input.AmbientChanged();
    EXPECT_EQ(state().FaceColor, 0x00FF00u);
    const auto calls = host.calls({"systemColor", "paint"});
    ASSERT_FALSE(calls.empty());
    // Whatever follows the 11 characters of "systemColor" is ignored; only the order counts, since
    // a drawing made first would use stale colours.
    EXPECT_EQ(calls.front().substr(0, 11), "systemColor");
    EXPECT_EQ(calls.back(), "paint:down");
}

} // namespace
} // namespace button
