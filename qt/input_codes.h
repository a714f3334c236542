#pragma once

#include <Qt>

#include <cstdint>

// The codes the button's input handling takes (button/input/key_codes.h), from
// Qt's mouse buttons, modifiers and keys.
namespace qtui {

// 0 for a button without a code (back, forward and the like).
std::int16_t mouseButtonCode(Qt::MouseButton button);
std::int16_t mouseButtonMask(Qt::MouseButtons buttons);
std::int16_t shiftState(Qt::KeyboardModifiers modifiers);
// 0 for a key without a virtual-key code.
std::int16_t virtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers);

} // namespace qtui
