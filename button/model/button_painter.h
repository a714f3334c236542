#pragma once

#include <cstdint>

namespace button {

class FacetButton;

// The drawing half of a redraw. FacetButton::Redraw decides whether to draw
// and records what it draws; the painter then does the drawing itself.
class ButtonPainter {
public:
    virtual ~ButtonPainter() = default;

    // Called only when the redraw's guards let it draw, after LastState and
    // LastCaption hold `state` and the caption.
    virtual void paint(FacetButton& button, std::uint8_t state) = 0;
};

} // namespace button
