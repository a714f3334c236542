/*
 * Feeds key notifications to the control and compares the events, drawings and focus moves they
 * cause. LastKeyCode ties the calls together: KeyDown stores the code its handler left, and a
 * release of Space clicks when Space was also the last key stored. Arrow keys act at once in
 * KeyDown. Because handlers can rewrite KeyCode, several tests check that the changed value
 * decides what follows.
 */
#include "button/input/tests/input_fixture.h"

#include <array>

namespace button {
namespace {

using button::ButtonEventId;

TEST_F(InputTest, SpaceRaisesKeyDownKeyPressKeyUpThenClick)
{
    EXPECT_EQ(logOf([&] {
                  input.KeyDown(32, 0);
                  input.KeyCharacter(32);
                  input.KeyUp(32, 0);
              }),
              (Log{"KeyDown 32 0", "paint:down", "KeyPress 32", "KeyUp 32 0", "paint:up", "repaint",
                   "Click"}));
}

TEST_F(InputTest, SpaceThenAnotherKeyThenSpaceReleasedDoesNotClickAndStaysPushed)
{
    EXPECT_EQ(logOf([&] {
                  input.KeyDown(32, 0);
                  input.KeyDown(65, 0);
                  // Key 65 has replaced 32 in LastKeyCode, so the later release of Space neither
                  // clicks nor draws the up look.
                  input.KeyUp(65, 0);
                  input.KeyUp(32, 0);
              }),
              (Log{"KeyDown 32 0", "paint:down", "KeyDown 65 0", "KeyUp 65 0", "KeyUp 32 0"}));
    EXPECT_EQ(state().LastState, StateDown);
}

TEST_F(InputTest, EnterNeverClicks)
{
    EXPECT_EQ(logOf([&] {
                  input.KeyDown(13, 0);
                  input.KeyCharacter(13);
                  input.KeyUp(13, 0);
              }),
              (Log{"KeyDown 13 0", "KeyPress 13", "KeyUp 13 0"}));
}

TEST_F(InputTest, SpaceReleaseClicksAgainSinceTheLastKeyCodeIsKept)
{
    input.KeyDown(32, 0);
    input.KeyUp(32, 0);
    // LastKeyCode is still 32 after the first release. The button is already up, so nothing is
    // painted, but the host refresh and Click still follow.
    EXPECT_EQ(logOf([&] { input.KeyUp(32, 0); }), (Log{"KeyUp 32 0", "repaint", "Click"}));
}

TEST_F(InputTest, SpaceTogglesACheckBoxBeforeClick)
{
    button.setCheckBoxBehaviour(true);
    bool seen = false;
    onEvent = [&](ButtonEventId id, button::ButtonEventArgs&) {
        if (id == ButtonEventId::Click) {
            // Reading Value inside the handler shows that the toggle came before the event, not
            // just before KeyUp returned.
            seen = button.Value();
        }
    };
    input.KeyDown(32, 0);
    input.KeyUp(32, 0);
    EXPECT_TRUE(seen);
    // With Value now true, the up look asked for at the release turns into the pushed one.
    EXPECT_EQ(state().LastState, StateDown);
}

struct ArrowCase {
    std::int16_t keyCode;
    const char* move;
};

const std::array<ArrowCase, 4> kArrows = {{
    {37, "moveFocus:previous"},
    {38, "moveFocus:previous"},
    {39, "moveFocus:next"},
    {40, "moveFocus:next"},
}};

TEST_F(InputTest, ArrowKeysMoveTheFocusInTabOrder)
{
    // The focus moves between the two key events, so KeyDown does it and KeyUp adds nothing.
    for (const ArrowCase& c : kArrows) {
        SCOPED_TRACE(c.keyCode);
        EXPECT_EQ(logOf([&] {
                      input.KeyDown(c.keyCode, 0);
                      input.KeyUp(c.keyCode, 0);
                  }),
                  (Log{"KeyDown " + std::to_string(c.keyCode) + " 0", c.move,
                       "KeyUp " + std::to_string(c.keyCode) + " 0"}));
    }
}

TEST_F(InputTest, KeyDownHandlerThatClearsKeyCodeStopsPushFocusMoveAndClick)
{
    onEvent = [](ButtonEventId id, button::ButtonEventArgs& args) {
        if (id == ButtonEventId::KeyDown) {
            args.keyCode = 0;
        }
    };
    // With 0 stored, the release of Space finds no earlier Space, and the right arrow (39) is no
    // longer an arrow when the focus step sees it.
    EXPECT_EQ(logOf([&] {
                  input.KeyDown(32, 0);
                  input.KeyUp(32, 0);
                  input.KeyDown(39, 0);
              }),
              (Log{"KeyDown 32 0", "KeyUp 32 0", "KeyDown 39 0"}));
    EXPECT_EQ(state().LastKeyCode, 0);
}

TEST_F(InputTest, KeyDownHandlerThatMakesAKeySpacePushesAndClicks)
{
    onEvent = [](ButtonEventId id, button::ButtonEventArgs& args) {
        if (id == ButtonEventId::KeyDown || id == ButtonEventId::KeyUp) {
            args.keyCode = 32;
        }
    };
    // The log shows 65 because the fixture records each event before the handler changes it to 32.
    EXPECT_EQ(logOf([&] {
                  input.KeyDown(65, 1);
                  input.KeyUp(65, 1);
              }),
              (Log{"KeyDown 65 1", "paint:down", "KeyUp 65 1", "paint:up", "repaint", "Click"}));
}

TEST_F(InputTest, KeyCodeOutsideAByteIsAnOverflow)
{
    // Leaves 32 in LastKeyCode, so the last check can tell that a rejected code was not stored.
    input.KeyDown(32, 0);
    for (const std::int16_t bad : {256, -5}) {
        SCOPED_TRACE(bad);
        onEvent = [&](ButtonEventId, button::ButtonEventArgs& args) { args.keyCode = bad; };
        host.clearCalls();
        EXPECT_THROW(input.KeyDown(65, 0), OverflowError);
        EXPECT_EQ(log(), (Log{"KeyDown 65 0"}));
        EXPECT_EQ(state().LastKeyCode, 32);
    }
}

} // namespace
} // namespace button
