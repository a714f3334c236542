#pragma once

#include "platform/geometry.h"

namespace platform {

// The pixels of row y inside the ellipse inscribed in `box`: those whose
// centre lies inside or on the ellipse through the box's outer edges. Shared
// by Surface::ellipse and Region::fromEllipse so both cover the same pixels.
struct RowSpan {
    int left = 0;  // first pixel
    int right = 0; // one past the last pixel; left == right means none
    constexpr bool isEmpty() const { return right <= left; }
};

// `box` must be normalised (left <= right, top <= bottom).
RowSpan ellipseRowSpan(const Rect& box, int y);

// The box with left/right and top/bottom put in order.
Rect normalised(const Rect& box);

} // namespace platform
