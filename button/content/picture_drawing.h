#pragma once

#include "button/model/button_state.h"

namespace platform {
class Font;
class Surface;
} // namespace platform

namespace button {

// Draws the button's picture for `pictureState` (a PictureState value) at
// (PictureX, PictureY), in the look the style and state call for; with the
// picture behind the caption, the caption is drawn again on top in
// `captionLook`, the look it was last drawn in. Throws std::overflow_error
// when an offset leaves the 32-bit range.
void DrawPicture(const ButtonState& state, platform::Surface& surface, const platform::Font& font,
                 std::int32_t pictureState, std::int32_t captionLook);

// The SpecialEffect copies of `picture`, whose own copy goes `offset` pixels
// (-1, 0 or 1) right of and below (PictureX, PictureY).
void DrawPictureEffect(const ButtonState& state, platform::Surface& surface, int offset,
                       const platform::Picture& picture);

} // namespace button
