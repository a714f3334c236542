#pragma once

#include "platform/picture.h"

#include <string_view>

namespace button {

// Reference under which the built-in hand cursor is stored.
inline constexpr std::string_view kHandCursorReference = "builtin:hand";

// The pointing-hand mouse icon HandPointer installs, a 32 x 32 icon drawn in
// code: the button's own, stored by its reference and read back without a
// picture loader. Every call returns the same picture.
platform::PictureRef handCursorPicture();

} // namespace button
