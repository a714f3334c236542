#pragma once

#include <Qt>

#include <cstdint>

// The codes the button's input handling takes, from Qt's: mouse buttons 1
// left, 2 right, 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt; virtual-key
// codes (8 Backspace, 13 Enter, 32 Space, 37..40 the arrows, 65..90 letters).
namespace qtui {

// 0 for a button without a code (back, forward and the like).
std::int16_t mouseButtonCode(Qt::MouseButton button);
std::int16_t mouseButtonMask(Qt::MouseButtons buttons);
std::int16_t shiftState(Qt::KeyboardModifiers modifiers);
// 0 for a key without a virtual-key code.
std::int16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace qtui
