// Tests that the primitives cover exactly the pixels the styles rely on.
#include "button/model/button_state.h"
#include "button/render/primitives.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>

namespace button {
namespace {

// The background differs from each ink, so a pixel left alone can be told from a painted one.
constexpr platform::Color kBack = 0x123456;
constexpr platform::Color kInk = 0x0000FF;
constexpr platform::Color kA = 0x0000AA;
constexpr platform::Color kB = 0x00BB00;
constexpr platform::Color kC = 0xCC0000;
constexpr platform::Color kD = 0xDDDDDD;

struct PixelCase {
    int x;
    int y;
    platform::Color expected;
};

// Every pixel of the surface that is not listed must keep the background.
void expectOnly(const platform::Surface& surface, platform::Color ink,
                bool (*covered)(int x, int y, int w, int h))
{
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            // The size is passed in because a plain function pointer accepts only lambdas that
            // capture nothing.
            const platform::Color want =
                covered(x, y, surface.width(), surface.height()) ? ink : kBack;
            EXPECT_EQ(surface.pixel(x, y), want) << "at (" << x << ", " << y << ")";
        }
    }
}

// The ring of a 10 by 6 surface reaches column 9 and row 5, so an outline stays within the width
// and height given and does not touch the column or row after them.
TEST(PaintRect, OutlineOfTheClientIsItsOutermostRing)
{
    platform::Surface surface(10, 6, kBack);
    PaintRect(surface, 0, 0, 10, 6, kInk, true);
    expectOnly(surface, kInk, [](int x, int y, int w, int h) {
        return x == 0 || y == 0 || x == w - 1 || y == h - 1;
    });
}

TEST(PaintRect, FillOfTheClientCoversEveryPixel)
{
    platform::Surface surface(10, 6, kBack);
    PaintRect(surface, 0, 0, 10, 6, kInk, false);
    expectOnly(surface, kInk, [](int, int, int, int) { return true; });
}

// A width of 6 from column 2 covers columns 2 to 7, and a height of 2 from row 2 covers rows 2 and
// 3.
TEST(PaintRect, TwoRowFillExcludesRightAndBottom)
{
    platform::Surface surface(10, 6, kBack);
    PaintRect(surface, 2, 2, 10 - 4, 2, kInk, false);
    expectOnly(surface, kInk,
               [](int x, int y, int w, int) { return (y == 2 || y == 3) && x >= 2 && x <= w - 3; });
}

// A negative size is not turned round: the last call would otherwise cover pixels left of and
// above (5, 5).
TEST(PaintRect, EmptyOrNegativeSizeDrawsNothing)
{
    platform::Surface surface(10, 6, kBack);
    PaintRect(surface, 2, 2, 0, 3, kInk, false);
    PaintRect(surface, 2, 2, 3, -1, kInk, true);
    PaintRect(surface, 5, 5, -3, -3, kInk, false);
    expectOnly(surface, kInk, [](int, int, int, int) { return false; });
}

// The rectangle reaches to column 10 and row 6, one past the last of each, and what fits is still
// painted.
TEST(PaintRect, PartBeyondTheSurfaceIsClipped)
{
    platform::Surface surface(10, 6, kBack);
    PaintRect(surface, 1, 1, 10, 6, kInk, false);
    expectOnly(surface, kInk, [](int x, int y, int, int) { return x >= 1 && y >= 1; });
}

// The end point is left out, so a line to x = 10 is what it takes to reach column 9.
// StyleCanvas::rowLines relies on this when it draws to width().
TEST(PaintLine, FullRowLineCoversTheWholeRow)
{
    platform::Surface surface(10, 6, kBack);
    PaintLine(surface, 0, 3, 10, 3, kInk);
    expectOnly(surface, kInk, [](int, int y, int, int) { return y == 3; });
}

TEST(PaintLine, ColumnFromRowOneToTheBottom)
{
    platform::Surface surface(10, 6, kBack);
    PaintLine(surface, 9, 1, 9, 6, kInk);
    expectOnly(surface, kInk, [](int x, int y, int, int) { return x == 9 && y >= 1; });
}

// The start, column 7, is painted and the end, column 3, is not. Swapping the two points would
// therefore move the line by one pixel.
TEST(PaintLine, BackwardsLineExcludesItsEndToo)
{
    platform::Surface surface(10, 6, kBack);
    PaintLine(surface, 7, 2, 3, 2, kInk);
    expectOnly(surface, kInk, [](int x, int y, int, int) { return y == 2 && x >= 4 && x <= 7; });
}

TEST(PaintLine, EqualPointsCoverNothing)
{
    platform::Surface surface(10, 6, kBack);
    PaintLine(surface, 4, 4, 4, 4, kInk);
    expectOnly(surface, kInk, [](int, int, int, int) { return false; });
}

// Paints (8, 3) and (7, 4) and stops before the end at (6, 5), so a diagonal that should touch a
// given pixel has to aim one step past it.
TEST(PaintLine, FortyFiveDegreesCoversOnePixelPerStep)
{
    platform::Surface surface(10, 6, kBack);
    PaintLine(surface, 8, 3, 6, 5, kInk); // (W-2, H-3) to (W-4, H-1)
    expectOnly(surface, kInk,
               [](int x, int y, int, int) { return (x == 8 && y == 3) || (x == 7 && y == 4); });
}

TEST(PaintPixel, SetsOnePixelAndClipsOutside)
{
    platform::Surface surface(10, 6, kBack);
    PaintPixel(surface, 3, 4, kInk);
    PaintPixel(surface, -1, 0, kInk);
    PaintPixel(surface, 10, 6, kInk);
    expectOnly(surface, kInk, [](int x, int y, int, int) { return x == 3 && y == 4; });
}

// The first colour takes the top and left edges but gives up their far ends, (9, 0) and (0, 5), to
// the second colour. The third and fourth share the next ring in the same way, and (2, 2) lies
// inside both rings.
TEST(PaintBevel, TwoRingsOwnTheirCornersAsGiven)
{
    platform::Surface surface(10, 6, kBack);
    PaintBevel(surface, 10, 6, kA, kB, kC, kD, 0, false);
    const std::array<PixelCase, 13> cases{{
        {0, 0, kA},
        {8, 0, kA},
        {0, 4, kA},
        {9, 0, kB},
        {0, 5, kB},
        {9, 5, kB},
        {1, 1, kC},
        {7, 1, kC},
        {1, 3, kC},
        {8, 1, kD},
        {1, 4, kD},
        {8, 4, kD},
        {2, 2, kBack},
    }};
    for (const PixelCase& c : cases) {
        EXPECT_EQ(surface.pixel(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST(PaintBevel, InsetOneMovesBothRingsInward)
{
    // Eight rows leave room in the middle: the rings span rows 1 to 6 and 2 to 5, so (3, 3) is
    // free. With six rows it would lie on the inner ring's bottom edge.
    platform::Surface surface(10, 8, kBack);
    PaintBevel(surface, 10, 8, kA, kB, kC, kD, 1, false);
    const std::array<PixelCase, 9> cases{{
        {0, 0, kBack},
        {9, 7, kBack},
        {1, 1, kA},
        {8, 1, kB},
        {1, 6, kB},
        {8, 6, kB},
        {2, 2, kC},
        {7, 2, kD},
        {3, 3, kBack},
    }};
    for (const PixelCase& c : cases) {
        EXPECT_EQ(surface.pixel(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
    }
}

TEST(PaintBevel, OuterOnlyLeavesTheSecondRingUntouched)
{
    platform::Surface surface(10, 6, kBack);
    PaintBevel(surface, 10, 6, kA, kB, kC, kD, 0, true);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 10; ++x) {
            platform::Color want = kBack;
            // Right and bottom are tested first because the corners (9, 0) and (0, 5) belong to
            // the second colour, although they also lie on the top and left edges.
            if (x == 9 || y == 5) {
                want = kB;
            } else if (x == 0 || y == 0) {
                want = kA;
            }
            EXPECT_EQ(surface.pixel(x, y), want) << "at (" << x << ", " << y << ")";
        }
    }
}

// Both flags must be set for the mark to appear; either one alone leaves the surface as it was.
TEST(PaintFocusRect, DrawsOnlyWhenFocusedAndShown)
{
    struct Case {
        const char* name;
        Bool16 hasFocus;
        Bool16 showFocusRect;
        bool draws;
    };
    const std::array<Case, 4> cases{{
        {"focused and shown", kTrue, kTrue, true},
        {"not focused", kFalse, kTrue, false},
        {"not shown", kTrue, kFalse, false},
        {"neither", kFalse, kFalse, false},
    }};
    for (const Case& c : cases) {
        ButtonState state;
        state.HasFocus = c.hasFocus;
        state.ShowFocusRect = c.showFocusRect;
        state.FocusRect = {2, 1, 8, 5};
        state.TextColor = 0x00FF00;
        platform::Surface surface(10, 6, kBack);
        const platform::Surface before = surface;
        PaintFocusRect(surface, state);
        bool changed = false;
        for (int y = 0; y < 6; ++y) {
            for (int x = 0; x < 10; ++x) {
                // The test does not fix which pixels make up the mark, only that some pixel
                // changes when it is drawn and that none outside FocusRect does.
                changed = changed || surface.pixel(x, y) != before.pixel(x, y);
                if (!state.FocusRect.contains(x, y)) {
                    EXPECT_EQ(surface.pixel(x, y), kBack) << c.name;
                }
            }
        }
        EXPECT_EQ(changed, c.draws) << c.name;
        if (c.draws) {
            // The surface's text colour is set to the record's as part of drawing the mark, so it
            // is checked only for the case that draws.
            EXPECT_EQ(surface.textColor(), state.TextColor) << c.name;
        }
    }
}

// A second drawing brings the old pixels back, so a style that marked focus twice in one drawing
// would show no mark at all.
TEST(PaintFocusRect, SecondDrawingRemovesIt)
{
    ButtonState state;
    state.HasFocus = kTrue;
    state.ShowFocusRect = kTrue;
    state.FocusRect = {1, 1, 9, 5};
    platform::Surface surface(10, 6, kBack);
    PaintFocusRect(surface, state);
    PaintFocusRect(surface, state);
    expectOnly(surface, kInk, [](int, int, int, int) { return false; });
}

// The box covers columns 2 to 17 and rows 1 to 10, so columns 0 and 19 must keep the background in
// every row.
TEST(PaintEllipse, FillsInsideAndStaysInItsBox)
{
    platform::Surface surface(20, 12, kBack);
    PaintEllipse(surface, 2, 1, 16, 10, kA, kC);
    EXPECT_EQ(surface.pixel(10, 6), kC);   // centre
    EXPECT_EQ(surface.pixel(10, 1), kA);   // top of the boundary
    EXPECT_EQ(surface.pixel(2, 1), kBack); // box corner is outside the ellipse
    for (int y = 0; y < 12; ++y) {
        EXPECT_EQ(surface.pixel(0, y), kBack);
        EXPECT_EQ(surface.pixel(19, y), kBack);
    }
}

} // namespace
} // namespace button
