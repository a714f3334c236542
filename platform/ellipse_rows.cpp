#include "platform/ellipse_rows.h"

#include <cmath>
#include <cstdint>

namespace platform {

namespace {

using Wide = unsigned __int128;

// Largest s with s * s * den <= num.
std::int64_t rootBound(Wide num, Wide den)
{
    const auto k = static_cast<std::uint64_t>(num / den);
    auto s = static_cast<std::int64_t>(std::sqrt(static_cast<long double>(k)));
    while (s > 0 && static_cast<Wide>(s) * static_cast<Wide>(s) * den > num) {
        --s;
    }
    while (static_cast<Wide>(s + 1) * static_cast<Wide>(s + 1) * den <= num) {
        ++s;
    }
    return s;
}

} // namespace

Rect normalised(const Rect& box)
{
    return {
        box.left < box.right ? box.left : box.right, box.top < box.bottom ? box.top : box.bottom,
        box.left < box.right ? box.right : box.left, box.top < box.bottom ? box.bottom : box.top};
}

RowSpan ellipseRowSpan(const Rect& box, int y)
{
    if (box.isEmpty() || y < box.top || y >= box.bottom) {
        return {};
    }
    // Doubled coordinates keep pixel centres on integers: a pixel (x, y) is
    // inside when p^2 / w^2 + q^2 / h^2 <= 1 with p = 2x + 1 - (left + right),
    // q = 2y + 1 - (top + bottom), w and h the box's width and height.
    const std::int64_t w = std::int64_t{box.right} - box.left;
    const std::int64_t h = std::int64_t{box.bottom} - box.top;
    const std::int64_t q = 2 * std::int64_t{y} + 1 - (std::int64_t{box.top} + box.bottom);
    const Wide h2 = static_cast<Wide>(h) * static_cast<Wide>(h);
    const Wide q2 = static_cast<Wide>(q < 0 ? -q : q) * static_cast<Wide>(q < 0 ? -q : q);
    if (q2 > h2) {
        return {};
    }
    std::int64_t pMax = rootBound(static_cast<Wide>(w) * static_cast<Wide>(w) * (h2 - q2), h2);
    // p has the parity of w + 1.
    if ((pMax & 1) != ((w + 1) & 1)) {
        --pMax;
    }
    if (pMax < 0) {
        return {};
    }
    const std::int64_t sum = std::int64_t{box.left} + box.right - 1;
    return {static_cast<int>((sum - pMax) / 2), static_cast<int>((sum + pMax) / 2 + 1)};
}

} // namespace platform
