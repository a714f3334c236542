#pragma once

#include <cstdint>

// The codes of the button's input: mouse-button bits, shift-state bits and virtual-key codes.
// Digits and letters are their own ASCII codes ('0'..'9', 'A'..'Z'); the numeric keypad's digits
// and the function keys run on from kKeyNumPad0 and kKeyF1.

namespace button {

inline constexpr std::int16_t kLeftButton = 1;
inline constexpr std::int16_t kRightButton = 2;
inline constexpr std::int16_t kMiddleButton = 4;

inline constexpr std::int16_t kShiftMask = 1;
inline constexpr std::int16_t kCtrlMask = 2;
inline constexpr std::int16_t kAltMask = 4;

inline constexpr std::int16_t kKeyBackspace = 8;
inline constexpr std::int16_t kKeyTab = 9;
inline constexpr std::int16_t kKeyClear = 12;
inline constexpr std::int16_t kKeyEnter = 13;
inline constexpr std::int16_t kKeyShift = 16;
inline constexpr std::int16_t kKeyControl = 17;
inline constexpr std::int16_t kKeyAlt = 18;
inline constexpr std::int16_t kKeyPause = 19;
inline constexpr std::int16_t kKeyCapsLock = 20;
inline constexpr std::int16_t kKeyEscape = 27;
inline constexpr std::int16_t kKeySpace = 32;
inline constexpr std::int16_t kKeyPageUp = 33;
inline constexpr std::int16_t kKeyPageDown = 34;
inline constexpr std::int16_t kKeyEnd = 35;
inline constexpr std::int16_t kKeyHome = 36;
inline constexpr std::int16_t kKeyLeft = 37;
inline constexpr std::int16_t kKeyUp = 38;
inline constexpr std::int16_t kKeyRight = 39;
inline constexpr std::int16_t kKeyDown = 40;
inline constexpr std::int16_t kKeyPrint = 44;
inline constexpr std::int16_t kKeyInsert = 45;
inline constexpr std::int16_t kKeyDelete = 46;
inline constexpr std::int16_t kKeyHelp = 47;
inline constexpr std::int16_t kKeySystem = 91; // the logo key
inline constexpr std::int16_t kKeyMenu = 93;
inline constexpr std::int16_t kKeyNumPad0 = 96;
inline constexpr std::int16_t kKeyF1 = 112;
inline constexpr std::int16_t kKeyNumLock = 144;
inline constexpr std::int16_t kKeyScrollLock = 145;
// The punctuation keys of a US layout, shifted or not.
inline constexpr std::int16_t kKeySemicolon = 186;
inline constexpr std::int16_t kKeyEquals = 187;
inline constexpr std::int16_t kKeyComma = 188;
inline constexpr std::int16_t kKeyMinus = 189;
inline constexpr std::int16_t kKeyPeriod = 190;
inline constexpr std::int16_t kKeySlash = 191;
inline constexpr std::int16_t kKeyBackquote = 192;
inline constexpr std::int16_t kKeyBracketLeft = 219;
inline constexpr std::int16_t kKeyBackslash = 220;
inline constexpr std::int16_t kKeyBracketRight = 221;
inline constexpr std::int16_t kKeyQuote = 222;

} // namespace button
