#pragma once

#include "platform/geometry.h"

#include <vector>

namespace platform {

// A set of pixels, kept as sorted, non-overlapping horizontal spans. Used for
// a window's shape; the Qt binding turns rects() into a widget mask.
class Region {
public:
    Region() = default; // empty

    // A rectangle given with right left of left, or bottom above top, covers
    // the same pixels as the swapped one.
    static Region fromRect(const Rect& rect);
    // The same pixel set that Surface::ellipse fills for `box`.
    static Region fromEllipse(const Rect& box);

    Region subtracted(const Region& other) const;

    bool contains(int x, int y) const;
    bool isEmpty() const;
    Rect boundingRect() const;

    // The region as disjoint rectangles, top to bottom, left to right.
    std::vector<Rect> rects() const;

    friend bool operator==(const Region&, const Region&) = default;

private:
    std::vector<Rect> m_rects;
};

} // namespace platform
