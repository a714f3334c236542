#pragma once

#include "button/model/button_state.h"

namespace button {

class ButtonHost;

// RGB value of an OLE colour: a system-colour reference (top bit set) gives
// that system colour now; a plain RGB value is returned unchanged; anything
// the translation rejects gives black. Never throws.
RgbColor ToRgb(OleColor color, button::ButtonHost& host);

// Adds `amount` to each channel (halved toward zero when softBevel is set),
// clamped to 0..255 in the direction of the shift. With proportionalBlue the
// blue channel moves by blue * amount / 192 instead.
RgbColor ShiftColor(RgbColor color, int amount, bool proportionalBlue, bool softBevel);

// Each channel c becomes amount + (255 - amount) * c / 255.
RgbColor BlendToWhite(RgbColor color, int amount);

// Recomputes every derived RGB colour of `state` from its scheme, its colour
// properties, SoftBevel and ButtonType. Reads system and parent colours from
// the host; draws nothing.
void DeriveColors(ButtonState& state, button::ButtonHost& host);

} // namespace button
