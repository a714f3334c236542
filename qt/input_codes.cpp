/*
 * Turns Qt input values into the button's 16-bit codes through functions that keep no state. Mouse
 * buttons and modifiers become codes or masks of them. Keys pass through a chain in
 * virtualKeyCode: arithmetic for the ranges that run in step with Qt's, then a search of kKeys for
 * the rest, and 0 when nothing fits.
 */
#include "qt/input_codes.h"

#include "button/input/key_codes.h"

#include <array>
#include <utility>

namespace qtui {
namespace {

using namespace button;

// Keys whose code is not their Latin-1 value.
constexpr std::array<std::pair<int, std::int16_t>, 46> kKeys = {{
    {Qt::Key_Backspace, kKeyBackspace},
    {Qt::Key_Tab, kKeyTab},
    {Qt::Key_Backtab, kKeyTab},
    {Qt::Key_Clear, kKeyClear},
    {Qt::Key_Return, kKeyEnter},
    {Qt::Key_Enter, kKeyEnter},
    {Qt::Key_Shift, kKeyShift},
    {Qt::Key_Control, kKeyControl},
    {Qt::Key_Alt, kKeyAlt},
    {Qt::Key_Pause, kKeyPause},
    {Qt::Key_CapsLock, kKeyCapsLock},
    {Qt::Key_Escape, kKeyEscape},
    {Qt::Key_Space, kKeySpace},
    {Qt::Key_PageUp, kKeyPageUp},
    {Qt::Key_PageDown, kKeyPageDown},
    {Qt::Key_End, kKeyEnd},
    {Qt::Key_Home, kKeyHome},
    {Qt::Key_Left, kKeyLeft},
    {Qt::Key_Up, kKeyUp},
    {Qt::Key_Right, kKeyRight},
    {Qt::Key_Down, kKeyDown},
    {Qt::Key_Print, kKeyPrint},
    {Qt::Key_Insert, kKeyInsert},
    {Qt::Key_Delete, kKeyDelete},
    {Qt::Key_Help, kKeyHelp},
    {Qt::Key_Meta, kKeySystem},
    {Qt::Key_Menu, kKeyMenu},
    {Qt::Key_NumLock, kKeyNumLock},
    {Qt::Key_ScrollLock, kKeyScrollLock},
    {Qt::Key_Semicolon, kKeySemicolon},
    {Qt::Key_Colon, kKeySemicolon},
    {Qt::Key_Equal, kKeyEquals},
    {Qt::Key_Plus, kKeyEquals},
    {Qt::Key_Comma, kKeyComma},
    {Qt::Key_Less, kKeyComma},
    {Qt::Key_Minus, kKeyMinus},
    {Qt::Key_Underscore, kKeyMinus},
    {Qt::Key_Period, kKeyPeriod},
    {Qt::Key_Greater, kKeyPeriod},
    {Qt::Key_Slash, kKeySlash},
    {Qt::Key_Question, kKeySlash},
    {Qt::Key_QuoteLeft, kKeyBackquote},
    {Qt::Key_BracketLeft, kKeyBracketLeft},
    {Qt::Key_Backslash, kKeyBackslash},
    {Qt::Key_BracketRight, kKeyBracketRight},
    {Qt::Key_Apostrophe, kKeyQuote},
}};

} // namespace

std::int16_t mouseButtonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return kLeftButton;
    case Qt::RightButton:
        return kRightButton;
    case Qt::MiddleButton:
        return kMiddleButton;
    default:
        return 0;
    }
}

std::int16_t mouseButtonMask(Qt::MouseButtons buttons)
{
    std::int16_t mask = 0;
    // Joins the codes with OR, so each must be a bit of its own. Left and right together give
    // kLeftButton | kRightButton; other buttons add nothing.
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton}) {
        if (buttons.testFlag(b)) {
            mask = static_cast<std::int16_t>(mask | mouseButtonCode(b));
        }
    }
    return mask;
}

std::int16_t shiftState(Qt::KeyboardModifiers modifiers)
{
    std::int16_t mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        mask |= kShiftMask;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        mask |= kCtrlMask;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        mask |= kAltMask;
    }
    return mask;
}

std::int16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Must come before the plain digits, as Qt reports the same key for both: keypad 7 gives
    // kKeyNumPad0 + 7, and without this test it would give the code of the 7 in the top row.
    if (modifiers.testFlag(Qt::KeypadModifier) && qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) {
        return static_cast<std::int16_t>(kKeyNumPad0 + (qtKey - Qt::Key_0));
    }
    // Qt's values here are the upper-case Latin-1 codes, whatever Shift does: Key_A is 65 and
    // passes unchanged.
    if ((qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) || (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z)) {
        return static_cast<std::int16_t>(qtKey);
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24) {
        // F5 gives kKeyF1 + 4, which needs consecutive codes on both sides.
        return static_cast<std::int16_t>(kKeyF1 + (qtKey - Qt::Key_F1));
    }
    // Several Qt keys can lead to one code, since Qt names the symbol typed and the code names the
    // key: colon and semicolon both give kKeySemicolon.
    for (const auto& [key, code] : kKeys) {
        if (key == qtKey) {
            return code;
        }
    }
    return 0;
}

} // namespace qtui
