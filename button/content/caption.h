#pragma once

#include "button/model/button_state.h"

namespace platform {
class Font;
class Surface;
} // namespace platform

namespace button {

// Draws the caption in `look` (a CaptionLook value) with its effect copies.
// Text goes through the one caption text routine, in the surface's current
// font `font`. The effect copies of the styles with a bright face take their
// base from `brightFace` (the state's BrightFaceColor unless a look pushes the
// face darker).
void DrawCaption(const ButtonState& state, platform::Surface& surface, const platform::Font& font,
                 std::uint8_t look, RgbColor brightFace);
void DrawCaption(const ButtonState& state, platform::Surface& surface, const platform::Font& font,
                 std::uint8_t look);

// The SpecialEffect copies for a caption whose own text lies at `rect`.
void DrawCaptionEffect(const ButtonState& state, platform::Surface& surface,
                       const platform::Font& font, const platform::Rect& rect, RgbColor brightFace);

// Sets the surface's text colour and draws the whole caption into `rect`:
// word-wrapped, centred, "&" marking the access key, glyphs only.
void DrawCaptionText(const ButtonState& state, platform::Surface& surface,
                     const platform::Font& font, platform::Color color, const platform::Rect& rect);

} // namespace button
