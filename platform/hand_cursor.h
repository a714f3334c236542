#pragma once

#include "platform/picture.h"

#include <string_view>

namespace platform {

// Reference under which the built-in hand cursor is stored.
inline constexpr std::string_view kHandCursorReference = "builtin:hand";

// The pointing-hand mouse icon, a 32 x 32 icon drawn in code. Every call
// returns the same picture.
PictureRef handCursorPicture();

} // namespace platform
