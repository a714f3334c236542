#pragma once

#include "button/model/button_painter.h"

namespace button {

// Draws a FacetButton once Redraw has decided to: clears the host surface,
// fills the face (from BackOver while hovered in the custom scheme), draws
// the style's up, down or disabled look and the picture, and puts back every
// field it changed for the drawing.
class FacetPainter : public ButtonPainter {
public:
    void paint(FacetButton& button, std::uint8_t state) override;
};

} // namespace button
