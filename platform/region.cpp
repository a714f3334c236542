/*
 * Represents a set of pixels as disjoint rectangles, ordered top to bottom and, within a band of
 * rows, left to right. The set operations work on bands: bandsOf groups the rectangles, the rows
 * are processed, appendBand puts them in canonical form and rectsOf flattens them again. Every
 * region built here keeps that order, and the grouping, the binary search in spansAt and
 * boundingRect all depend on it.
 */
#include "platform/region.h"

#include "platform/ellipse_rows.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <utility>

namespace platform {

namespace {

struct Span {
    int left;
    int right;
    friend bool operator==(const Span&, const Span&) = default;
};

// Rows top..bottom that share one list of spans.
struct Band {
    int top;
    int bottom;
    std::vector<Span> spans;
};

// Starts a new band whenever top changes. This works because the rectangles of one band are
// adjacent in the list and share both top and bottom.
std::vector<Band> bandsOf(const std::vector<Rect>& rects)
{
    std::vector<Band> bands;
    for (const Rect& r : rects) {
        if (bands.empty() || bands.back().top != r.top) {
            bands.push_back({r.top, r.bottom, {}});
        }
        bands.back().spans.push_back({r.left, r.right});
    }
    return bands;
}

// Appends a band in canonical form: empty bands are dropped and a band that
// continues the previous one with the same spans is merged into it, so equal
// pixel sets always have equal rectangle lists.
void appendBand(std::vector<Band>& bands, Band band)
{
    if (band.spans.empty() || band.top >= band.bottom) {
        return;
    }
    if (!bands.empty() && bands.back().bottom == band.top && bands.back().spans == band.spans) {
        bands.back().bottom = band.bottom;
        return;
    }
    bands.push_back(std::move(band));
}

std::vector<Rect> rectsOf(const std::vector<Band>& bands)
{
    std::vector<Rect> rects;
    for (const Band& band : bands) {
        for (const Span& s : band.spans) {
            rects.push_back({s.left, band.top, s.right, band.bottom});
        }
    }
    return rects;
}

// Spans of `a` not covered by `b`; both sorted and disjoint.
std::vector<Span> subtractSpans(const std::vector<Span>& a, const std::vector<Span>& b)
{
    std::vector<Span> out;
    std::size_t j = 0;
    // Taken by copy because s.left moves right as pieces are cut off. With a = {0,10} and b =
    // {2,4}, {6,12}, the output is {0,2} and {4,6}; s.left ends at 12, so no remainder is added.
    for (Span s : a) {
        while (j < b.size() && b[j].right <= s.left) {
            ++j;
        }
        // A separate index, because a span of b that reaches past s may also cut the next span of
        // a; j skips only spans that end at or before s.left.
        std::size_t k = j;
        while (k < b.size() && b[k].left < s.right) {
            if (b[k].left > s.left) {
                out.push_back({s.left, b[k].left});
            }
            s.left = std::max(s.left, b[k].right);
            ++k;
        }
        if (s.left < s.right) {
            out.push_back(s);
        }
    }
    return out;
}

// Finds the first band whose bottom lies below y, then checks that it has already begun; a row in
// a gap between bands gives null. The pointer is valid only as long as bands is.
const std::vector<Span>* spansAt(const std::vector<Band>& bands, int y)
{
    const auto it =
        std::upper_bound(bands.begin(), bands.end(), y,
                         [](int value, const Band& band) { return value < band.bottom; });
    return it != bands.end() && it->top <= y ? &it->spans : nullptr;
}

} // namespace

Region Region::fromRect(const Rect& rect)
{
    Region region;
    // Corners given in reverse order still make a region; a box without width or height makes an
    // empty one.
    const Rect r = normalised(rect);
    if (!r.isEmpty()) {
        region.m_rects.push_back(r);
    }
    return region;
}

Region Region::fromEllipse(const Rect& box)
{
    const Rect outer = normalised(box);
    std::vector<Band> bands;
    for (int y = outer.top; y < outer.bottom; ++y) {
        const RowSpan span = ellipseRowSpan(outer, y);
        if (!span.isEmpty()) {
            // Rows are added one at a time, and neighbours with equal spans merge, so the straight
            // middle of an ellipse becomes one rectangle.
            appendBand(bands, {y, y + 1, {{span.left, span.right}}});
        }
    }
    Region region;
    region.m_rects = rectsOf(bands);
    return region;
}

Region Region::subtracted(const Region& other) const
{
    const std::vector<Band> a = bandsOf(m_rects);
    const std::vector<Band> b = bandsOf(other.m_rects);
    // Between two neighbouring edges neither region changes its spans, so looking at the top row
    // of a strip is enough. Rows 0..10 minus rows 3..5 give the strips 0..3, 3..5 and 5..10.
    std::vector<int> edges;
    for (const std::vector<Band>* bands : {&a, &b}) {
        for (const Band& band : *bands) {
            edges.push_back(band.top);
            edges.push_back(band.bottom);
        }
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    std::vector<Band> result;
    // Written as i + 1 because size() - 1 would wrap around when both regions are empty.
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const std::vector<Span>* mine = spansAt(a, edges[i]);
        if (mine == nullptr) {
            continue;
        }
        const std::vector<Span>* theirs = spansAt(b, edges[i]);
        appendBand(result,
                   {edges[i], edges[i + 1], theirs ? subtractSpans(*mine, *theirs) : *mine});
    }
    Region region;
    region.m_rects = rectsOf(result);
    return region;
}

bool Region::contains(int x, int y) const
{
    return std::any_of(m_rects.begin(), m_rects.end(),
                       [x, y](const Rect& r) { return r.contains(x, y); });
}

bool Region::isEmpty() const
{
    return m_rects.empty();
}

Rect Region::boundingRect() const
{
    if (m_rects.empty()) {
        return {};
    }
    // The order gives top and bottom from the first and last rectangles, but left and right can
    // come from any band and need the scan.
    Rect box{INT_MAX, m_rects.front().top, INT_MIN, m_rects.back().bottom};
    for (const Rect& r : m_rects) {
        box.left = std::min(box.left, r.left);
        box.right = std::max(box.right, r.right);
    }
    return box;
}

std::vector<Rect> Region::rects() const
{
    return m_rects;
}

} // namespace platform
