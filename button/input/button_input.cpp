/*
 * Turns mouse, key, focus and timer calls into state changes, redraws and events raised through
 * the host. Press, Move, Release, KeyDown and KeyUp raise their event first and then act on the
 * same argument record, so whatever raiseEvent leaves in it decides. Press records the button that
 * Click and DoubleClick test, KeyDown records the key that KeyUp tests, and accepted clicks from
 * mouse, access key and space bar meet in RaiseClick. Move and OverTimerTick share IsOver: the
 * first sets it and starts the timer, the second clears it and stops the timer once the pointer
 * has gone.
 */
#include "button/input/button_input.h"

#include "button/input/input_host.h"
#include "button/input/key_codes.h"
#include "button/model/facet_button.h"

#include <string>

namespace button {
namespace {

using button::ButtonEventArgs;
using button::ButtonEventId;

// The record keeps the last button and key code in a byte.
std::uint8_t toByte(std::int16_t value, const char* what)
{
    // Tested before the cast, which would silently turn 256 into 0. The callers have raised their
    // event by then, but a throw comes before their redraw.
    if (value < 0 || value > 255) {
        throw OverflowError(std::string(what) + " " + std::to_string(value) +
                            " does not fit in a byte");
    }
    return static_cast<std::uint8_t>(value);
}

ButtonEventArgs mouseArgs(std::int16_t button, std::int16_t shift, float x, float y)
{
    ButtonEventArgs args;
    args.button = button;
    args.shift = shift;
    args.x = x;
    args.y = y;
    return args;
}

ButtonEventArgs keyArgs(std::int16_t keyCode, std::int16_t shift)
{
    ButtonEventArgs args;
    args.keyCode = keyCode;
    args.shift = shift;
    return args;
}

} // namespace

ButtonInput::ButtonInput(FacetButton& button, button::InputHost& input)
    : m_button(button), m_input(input)
{
}

void ButtonInput::Press(std::int16_t button, std::int16_t shift, float x, float y)
{
    ButtonEventArgs args = mouseArgs(button, shift, x, y);
    m_button.host().raiseEvent(ButtonEventId::MouseDown, args);
    m_button.state().LastMouseButton = toByte(args.button, "Button");
    if (args.button != kRightButton) {
        m_button.Redraw(StateDown, false);
    }
}

void ButtonInput::Move(std::int16_t button, std::int16_t shift, float x, float y)
{
    ButtonEventArgs args = mouseArgs(button, shift, x, y);
    m_button.host().raiseEvent(ButtonEventId::MouseMove, args);
    // Values from 2 up change neither the hover state nor the look.
    if (args.button >= 2) {
        return;
    }
    if (!IsCursorOverControl()) {
        // A drag that leaves the control shows it up again.
        m_button.Redraw(StateUp, false);
        return;
    }
    ButtonState& s = m_button.state();
    // IsOver makes an arrival count once: further moves without a button find it set and do
    // nothing.
    if (args.button == 0 && s.IsOver == kFalse) {
        m_input.setOverTimerEnabled(true);
        s.IsOver = kTrue;
        m_button.Redraw(StateUp, true);
        ButtonEventArgs none;
        m_button.host().raiseEvent(ButtonEventId::MouseOver, none);
    } else if (args.button == kLeftButton) {
        // Pushed with the hover colours; the next move without a button then
        // counts as a new arrival.
        s.IsOver = kTrue;
        m_button.Redraw(StateDown, false);
        s.IsOver = kFalse;
    }
}

void ButtonInput::Release(std::int16_t button, std::int16_t shift, float x, float y)
{
    ButtonEventArgs args = mouseArgs(button, shift, x, y);
    m_button.host().raiseEvent(ButtonEventId::MouseUp, args);
    if (args.button != kRightButton) {
        m_button.Redraw(StateUp, false);
    }
}

// Needs an earlier Press or AccessKey, which record the button tested here.
void ButtonInput::Click()
{
    ButtonState& s = m_button.state();
    if (s.LastMouseButton != kLeftButton || s.Enabled == kFalse) {
        return;
    }
    RaiseClick(true);
}

void ButtonInput::DoubleClick()
{
    if (m_button.state().LastMouseButton != kLeftButton) {
        return;
    }
    // Stands in for a second press, so the container gets a MouseDown with shift 0 at (0, 0).
    Press(kLeftButton, 0, 0, 0);
    // The release that follows reaches the control even outside it.
    m_input.capturePointer();
}

void ButtonInput::KeyDown(std::int16_t keyCode, std::int16_t shift)
{
    ButtonEventArgs args = keyArgs(keyCode, shift);
    m_button.host().raiseEvent(ButtonEventId::KeyDown, args);
    m_button.state().LastKeyCode = toByte(args.keyCode, "KeyCode");
    switch (args.keyCode) {
    case kKeySpace:
        m_button.Redraw(StateDown, false);
        break;
    case kKeyLeft:
    case kKeyUp:
        m_input.moveFocus(false);
        break;
    case kKeyRight:
    case kKeyDown:
        m_input.moveFocus(true);
        break;
    default:
        break;
    }
}

void ButtonInput::KeyCharacter(std::int16_t keyAscii)
{
    ButtonEventArgs args;
    args.keyAscii = keyAscii;
    m_button.host().raiseEvent(ButtonEventId::KeyPress, args);
}

void ButtonInput::KeyUp(std::int16_t keyCode, std::int16_t shift)
{
    ButtonEventArgs args = keyArgs(keyCode, shift);
    m_button.host().raiseEvent(ButtonEventId::KeyUp, args);
    ButtonState& s = m_button.state();
    // Both tests are needed: if another key goes down while space is held, LastKeyCode changes and
    // releasing space no longer clicks.
    if (s.LastKeyCode != kKeySpace || args.keyCode != kKeySpace) {
        return;
    }
    // No Enabled test: a disabled control receives no keys.
    RaiseClick(false);
}

void ButtonInput::RaiseClick(bool forceRedraw)
{
    ButtonState& s = m_button.state();
    if (s.CheckBoxBehaviour != kFalse) {
        // Flipped before the redraw and the event, so both the new look and the Click handler see
        // the new Value.
        s.Value = toBool16(s.Value == kFalse);
    }
    m_button.Redraw(StateUp, forceRedraw);
    // The new look is on the screen before the container's handler runs.
    m_button.host().repaint();
    ButtonEventArgs none;
    m_button.host().raiseEvent(ButtonEventId::Click, none);
}

void ButtonInput::GotFocus()
{
    m_button.state().HasFocus = kTrue;
    // The state is the one last recorded and just the focus differs, so the redraw is forced.
    m_button.Redraw(m_button.state().LastState, true);
}

void ButtonInput::LostFocus()
{
    m_button.state().HasFocus = kFalse;
    m_button.Redraw(m_button.state().LastState, true);
}

void ButtonInput::AccessKey()
{
    // Click refuses other buttons, so the access key poses as the left one; a disabled button is
    // still turned away there.
    m_button.state().LastMouseButton = kLeftButton;
    Click();
}

void ButtonInput::AmbientChanged()
{
    // Must come before the redraw, which would otherwise use the old colours.
    m_button.DeriveColors();
    m_button.Redraw(m_button.state().LastState, true);
}

void ButtonInput::OverTimerTick()
{
    if (IsCursorOverControl()) {
        return;
    }
    m_input.setOverTimerEnabled(false);
    m_button.state().IsOver = kFalse;
    m_button.Redraw(StateUp, true);
    ButtonEventArgs none;
    m_button.host().raiseEvent(ButtonEventId::MouseOut, none);
}

bool ButtonInput::IsCursorOverControl()
{
    const platform::Point pointer = m_input.pointerPosition();
    // Compares windows, not bounds, so a point where another window covers the control counts as
    // outside.
    const button::Handle window = m_input.windowAt(pointer);
    return window == m_button.host().windowHandle();
}

} // namespace button
