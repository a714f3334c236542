#pragma once

#include <cstdint>

namespace button {

class InputHost;

class FacetButton;

// The input side of a FacetButton: turns the host's mouse, keyboard, focus,
// access-key and ambient notifications and the ticks of OverTimer into
// changes of the state record, redraw requests and the nine events.
//
// Button is the host's button bit mask, Shift its shift-state mask, X and Y
// the pointer in the control's pixels; key codes are virtual-key codes (all
// three in button/input/key_codes.h). Every event argument
// is passed by reference, and each handler goes on with the values the
// container's handler left. A host call or redraw that throws ends the
// handler there; fields already written keep their values.
class ButtonInput {
public:
    ButtonInput(FacetButton& button, button::InputHost& input);

    // Throws OverflowError when Button, as the MouseDown handler left it, is
    // outside 0..255.
    void Press(std::int16_t button, std::int16_t shift, float x, float y);
    void Move(std::int16_t button, std::int16_t shift, float x, float y);
    void Release(std::int16_t button, std::int16_t shift, float x, float y);
    // The host's click, after a release of a press on the control.
    void Click();
    // In place of the second press of a double click.
    void DoubleClick();

    // Throws OverflowError when KeyCode, as the KeyDown handler left it, is
    // outside 0..255.
    void KeyDown(std::int16_t keyCode, std::int16_t shift);
    void KeyCharacter(std::int16_t keyAscii);
    void KeyUp(std::int16_t keyCode, std::int16_t shift);

    void GotFocus();
    void LostFocus();
    // The access key derived from the caption was pressed.
    void AccessKey();
    // One of the container's ambient properties changed.
    void AmbientChanged();

    void OverTimerTick();
    // The window at the pointer is the control's own (shapes count).
    bool IsCursorOverControl();

private:
    // The end of a click by mouse or Space: a check box toggles, the up look
    // is drawn and shown, then Click is raised.
    void RaiseClick(bool forceRedraw);

    FacetButton& m_button;
    button::InputHost& m_input;
};

} // namespace button
