/*
 * Checks pixel regions built from rectangles and ellipses and reduced by subtraction. The tests
 * compare a region with a plain per-pixel rule, with its area and bounding box, or with another
 * region built by a different route, which works because equality depends on the pixels covered
 * and not on how they were reached. Rectangles are half-open: left and top belong to them, right
 * and bottom do not. The ellipse tests also draw on a Surface, tying the region's outline to the
 * drawing code.
 */
#include "platform/region.h"

#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Starts from the full w by h box at the origin and subtracts a one-pixel rectangle for each
// point, since half-open {x, y, x + 1, y + 1} covers just (x, y).
Region withoutPixels(int w, int h, const std::vector<Point>& cut)
{
    Region region = Region::fromRect({0, 0, w, h});
    for (const Point& p : cut) {
        region = region.subtracted(Region::fromRect({p.x, p.y, p.x + 1, p.y + 1}));
    }
    return region;
}

// Adds up the rectangles, which gives the pixel count only while they do not overlap. The width is
// widened before multiplying so that a large region cannot overflow int.
long long area(const Region& region)
{
    long long total = 0;
    for (const Rect& r : region.rects()) {
        total += static_cast<long long>(r.width()) * r.height();
    }
    return total;
}

// The window shapes of the rectangular styles: which pixels are cut.
struct ShapeCase {
    const char* name;
    int w;
    int h;
    std::vector<Point> cut;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// the type; failures then show the case name.
void PrintTo(const ShapeCase& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<ShapeCase> shapeCases()
{
    std::vector<ShapeCase> cases;
    // 10 by 6 is the tightest size: its twelve ThreePerCorner points still fall on different
    // pixels, leaving 60 - 12 = 48. The area check relies on the points of a case being distinct
    // and inside the box.
    for (const auto& [w, h] : {std::pair{193, 41}, std::pair{10, 6}, std::pair{137, 25}}) {
        cases.push_back({"FourCorners", w, h, {{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}}});
        cases.push_back({"TwoCorners", w, h, {{w - 1, 0}, {0, h - 1}}});
        cases.push_back({"ThreePerCorner",
                         w,
                         h,
                         {{0, 0},
                          {1, 0},
                          {0, 1},
                          {w - 2, 0},
                          {w - 1, 0},
                          {w - 1, 1},
                          {0, h - 1},
                          {1, h - 1},
                          {0, h - 2},
                          {w - 2, h - 1},
                          {w - 1, h - 1},
                          {w - 1, h - 2}}});
    }
    return cases;
}

class RegionShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(RegionShape, RemovesExactlyTheCutPixels)
{
    const ShapeCase& c = GetParam();
    const Region region = withoutPixels(c.w, c.h, c.cut);
    // The loops run one pixel beyond the box on each side, so coverage leaking past an edge is
    // caught too.
    for (int y = -1; y <= c.h; ++y) {
        for (int x = -1; x <= c.w; ++x) {
            bool cut = false;
            for (const Point& p : c.cut) {
                cut = cut || (p.x == x && p.y == y);
            }
            const bool inside = x >= 0 && x < c.w && y >= 0 && y < c.h && !cut;
            ASSERT_EQ(region.contains(x, y), inside) << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(area(region),
              static_cast<long long>(c.w) * c.h - static_cast<long long>(c.cut.size()));
    // Cutting corners leaves other pixels on all four edges, so the bounding box must not shrink.
    EXPECT_EQ(region.boundingRect(), (Rect{0, 0, c.w, c.h}));
}

TEST_P(RegionShape, OrderOfRemovalDoesNotMatter)
{
    std::vector<Point> reversed(GetParam().cut.rbegin(), GetParam().cut.rend());
    // Subtracting in the opposite order passes through different intermediate shapes, yet the
    // results must compare equal.
    EXPECT_EQ(withoutPixels(GetParam().w, GetParam().h, GetParam().cut),
              withoutPixels(GetParam().w, GetParam().h, reversed));
}

INSTANTIATE_TEST_SUITE_P(Styles, RegionShape, testing::ValuesIn(shapeCases()),
                         [](const auto& info) {
                             // Size is part of the name because each shape occurs at three sizes;
                             // an example is FourCorners_193x41.
                             return std::string(info.param.name) + "_" +
                                    std::to_string(info.param.w) + "x" +
                                    std::to_string(info.param.h);
                         });

TEST(Region, RectsAreDisjointAndSortedTopToBottomLeftToRight)
{
    const Region region = withoutPixels(10, 6, {{0, 0}, {9, 0}, {4, 3}, {0, 5}});
    const std::vector<Rect> rects = region.rects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        EXPECT_FALSE(rects[i].isEmpty());
        for (std::size_t j = i + 1; j < rects.size(); ++j) {
            // Checking each pair once is enough, because overlap is symmetric and j starts after
            // i.
            EXPECT_TRUE(rects[i].intersected(rects[j]).isEmpty());
            const bool ordered = rects[i].top < rects[j].top ||
                                 (rects[i].top == rects[j].top && rects[i].left < rects[j].left);
            EXPECT_TRUE(ordered) << i << " before " << j;
        }
    }
    // Row 0; rows 1-2; row 3 in two pieces; row 4; row 5.
    EXPECT_EQ(rects.size(), 6u);
}

TEST(Region, SwappedRectangleCoversTheSamePixels)
{
    // Covers x from 2 to 6 and y from 3 to 8. Swapped corners are put in order first, so they do
    // not give an empty region.
    const Region normal = Region::fromRect({2, 3, 7, 9});
    EXPECT_EQ(Region::fromRect({7, 3, 2, 9}), normal);
    EXPECT_EQ(Region::fromRect({2, 9, 7, 3}), normal);
    EXPECT_EQ(Region::fromRect({7, 9, 2, 3}), normal);
    EXPECT_TRUE(normal.contains(2, 3));
    EXPECT_TRUE(normal.contains(6, 8));
    EXPECT_FALSE(normal.contains(7, 8));
    EXPECT_FALSE(normal.contains(6, 9));
}

TEST(Region, EmptyShapes)
{
    EXPECT_TRUE(Region().isEmpty());
    EXPECT_TRUE(Region::fromRect({0, 0, 193, 0}).isEmpty());
    EXPECT_TRUE(Region::fromEllipse({0, 0, 0, 41}).isEmpty());
    EXPECT_TRUE(withoutPixels(1, 1, {{0, 0}}).isEmpty());
    // A region emptied by subtraction must equal a default one, with no trace of its former box.
    EXPECT_EQ(withoutPixels(1, 1, {{0, 0}}), Region());
    EXPECT_EQ(Region().boundingRect(), Rect{});
    EXPECT_TRUE(Region().subtracted(Region::fromRect({0, 0, 5, 5})).isEmpty());
}

TEST(Region, SubtractingDisjointOrOverlappingRegions)
{
    const Region box = Region::fromRect({0, 0, 10, 10});
    EXPECT_EQ(box.subtracted(Region::fromRect({20, 20, 30, 30})), box);
    EXPECT_EQ(box.subtracted(Region::fromRect({-5, -5, 15, 15})), Region());
    // Leaves a ring one pixel wide, 36 pixels in all.
    const Region frame = box.subtracted(Region::fromRect({1, 1, 9, 9}));
    EXPECT_EQ(area(frame), 100 - 64);
    // Taking the top row off the ring must equal hollowing out a box that never had that row.
    EXPECT_EQ(frame.subtracted(Region::fromRect({0, 0, 10, 1})),
              Region::fromRect({0, 1, 10, 10}).subtracted(Region::fromRect({1, 1, 9, 9})));
}

struct EllipseCase {
    const char* name;
    Rect box;
};

void PrintTo(const EllipseCase& c, std::ostream* os)
{
    *os << c.name;
}

// PartlyOffSurface begins at negative coordinates: its pixels can be compared only where the
// surface exists, while the bounding box check covers the whole shape.
const auto kEllipseCases = std::to_array<EllipseCase>({
    {"Button", {0, 0, 193, 41}},
    {"SmallButton", {0, 0, 137, 25}},
    {"Circle", {0, 0, 30, 30}},
    {"EightBySix", {0, 0, 8, 6}},
    {"Tiny", {0, 0, 3, 2}},
    {"OnePixel", {4, 4, 5, 5}},
    {"Offset", {3, 5, 40, 17}},
    {"PartlyOffSurface", {-10, -4, 30, 20}},
});

class EllipseRegion : public testing::TestWithParam<EllipseCase> {};

// The oval window shape and the oval drawing must agree pixel for pixel.
TEST_P(EllipseRegion, EqualsThePixelsThatTheEllipseDrawingChanges)
{
    const Rect box = GetParam().box;
    const Region region = Region::fromEllipse(box);
    // The background is 0 and both the outline and the fill colour are non-zero, so a pixel other
    // than 0 means that the ellipse touched it.
    Surface surface(200, 50, 0);
    surface.ellipse(box, rgb(255, 0, 0), rgb(0, 255, 0));
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            ASSERT_EQ(region.contains(x, y), surface.pixel(x, y) != 0)
                << "at (" << x << ", " << y << ")";
        }
    }
    EXPECT_EQ(region.boundingRect(), box);
}

INSTANTIATE_TEST_SUITE_P(Shapes, EllipseRegion, testing::ValuesIn(kEllipseCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Region, ButtonOvalCutsTheCornersAndKeepsTheAxes)
{
    const Region oval = Region::fromEllipse({0, 0, 193, 41});
    EXPECT_FALSE(oval.contains(0, 0));
    EXPECT_FALSE(oval.contains(192, 40));
    // The box spans x 0 to 192 and y 0 to 40, so its middle column is 96 and its middle row 20;
    // the oval reaches the box edge there.
    EXPECT_TRUE(oval.contains(0, 20));
    EXPECT_TRUE(oval.contains(192, 20));
    EXPECT_TRUE(oval.contains(96, 0));
    EXPECT_TRUE(oval.contains(96, 40));
    EXPECT_EQ(Region::fromEllipse({193, 41, 0, 0}), oval);
}

} // namespace
} // namespace platform
