#pragma once

#include "button/model/button_painter.h"
#include "button/model/button_state.h"

namespace platform {
class Surface;
}

namespace button {

class ButtonHost;

// Draws a FacetButton once Redraw has decided to: clears the host surface,
// fills the face (from BackOver while hovered in the custom scheme), draws
// the style's up, down or disabled look and the picture.
class FacetPainter : public ButtonPainter {
public:
    // The drawing itself, a function of the record `s`, the state byte and
    // what the host answers (its drawing context, fonts, system colours and
    // ambient values); `background` is the captured parent background, if
    // any. It writes nothing but the host's surface and `captionLook`, which
    // starts as the record's CaptionState and ends as the look the caption was
    // last drawn in, however the drawing ends.
    static void draw(const ButtonState& s, std::uint8_t state, ButtonHost& host,
                     const platform::Surface* background, std::int32_t& captionLook);

    // Draws the button's record and keeps the caption's look in it.
    void paint(FacetButton& button, std::uint8_t state) override;
};

} // namespace button
