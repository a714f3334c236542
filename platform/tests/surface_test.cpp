/*
 * Checks a drawing surface of 24-bit colours pixel by pixel: fills, frames, lines, ellipses, focus
 * marks, copies and raw RGB transfer. Most cases pair a drawing function with a rule or a second
 * surface that tells what each pixel should be. The same drawings then run under conditions that
 * must not alter the result: larger device scales, a whole-surface fill still waiting to be made,
 * and a clip. Reads through pixel, readRgb and data must agree, as each has to see the finished
 * drawing.
 */
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <climits>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

namespace platform {
namespace {

// Width and height differ, so a test that mixed up the axes would not pass by symmetry.
constexpr int W = 11;
constexpr int H = 7;
// Its three components differ, which exposes swapped colour channels.
constexpr Color kInk = rgb(0x12, 0x34, 0x56);

using Draw = std::function<void(Surface&)>;
using Covers = std::function<bool(int x, int y)>;

struct PixelCase {
    const char* name;
    Draw draw;
    // Must describe the full result: where it returns false, the pixel has to keep its background.
    Covers covers; // which pixels end up in kInk
};

// Without this, GoogleTest would print the raw bytes of the std::function members, which say
// nothing about the case.
void PrintTo(const PixelCase& c, std::ostream* os)
{
    *os << c.name;
}

Draw fill(Rect r)
{
    // The rectangle is captured by value because the returned function outlives this call.
    return [r](Surface& s) { s.fillRect(r, kInk); };
}
Draw frame(Rect r)
{
    return [r](Surface& s) { s.frameRect(r, kInk); };
}
// Draws a single segment from the first point up to, but not including, the second; the expected
// pixels in the table depend on that.
Draw line(int x1, int y1, int x2, int y2)
{
    return [=](Surface& s) {
        s.moveTo(x1, y1);
        s.lineTo(x2, y2, kInk);
    };
}
Covers only(std::vector<Point> points)
{
    // The lambda owns a copy of the points, so a braced list can be passed in directly.
    return [points](int x, int y) {
        for (const Point& p : points) {
            if (p.x == x && p.y == y) {
                return true;
            }
        }
        return false;
    };
}

const auto kPixelCases = std::to_array<PixelCase>({
    {"FillWholeSurface", fill({0, 0, W, H}), [](int, int) { return true; }},
    {"FrameWholeSurfaceIsOuterRing", frame({0, 0, W, H}),
     [](int x, int y) { return x == 0 || x == W - 1 || y == 0 || y == H - 1; }},
    {"FillTwoRowsInset", fill({2, 2, 2 + (W - 4), 2 + 2}),
     [](int x, int y) { return (y == 2 || y == 3) && x >= 2 && x <= W - 3; }},
    {"FrameInner", frame({2, 1, 6, 5}),
     [](int x, int y) {
         // Right and bottom are exclusive, so the frame's last column is 5 and its last row is 4.
         const bool inside = x >= 2 && x <= 5 && y >= 1 && y <= 4;
         return inside && (x == 2 || x == 5 || y == 1 || y == 4);
     }},
    {"FrameOnePixel", frame({4, 4, 5, 5}), only({{4, 4}})},
    {"FrameOneColumn", frame({4, 1, 5, 4}), only({{4, 1}, {4, 2}, {4, 3}})},
    {"FillZeroWidth", fill({3, 3, 3, 5}), [](int, int) { return false; }},
    {"FillInverted", fill({5, 5, 2, 2}), [](int, int) { return false; }},
    {"FrameZeroHeight", frame({1, 2, 6, 2}), [](int, int) { return false; }},
    {"FillPartlyOutside", fill({-3, -2, 2, 3}), [](int x, int y) { return x < 2 && y < 3; }},
    {"FramePartlyOutside", frame({-1, -1, 3, 3}), only({{2, 0}, {2, 1}, {2, 2}, {0, 2}, {1, 2}})},
    {"RowLineAcrossWidth", line(0, 3, W, 3), [](int, int y) { return y == 3; }},
    {"RowLineLeftward", line(W - 3, 3, 2, 3),
     [](int x, int y) { return y == 3 && x >= 3 && x <= W - 3; }},
    {"ColumnLineDown", line(W - 1, 1, W - 1, H), [](int x, int y) { return x == W - 1 && y >= 1; }},
    {"ColumnLineUp", line(2, H - 1, 2, 0), [](int x, int y) { return x == 2 && y >= 1; }},
    {"DiagonalUpLeft", line(W - 2, H - 3, W - 4, H - 1), only({{W - 2, H - 3}, {W - 3, H - 2}})},
    {"DiagonalDownRight", line(0, 0, 4, 4), only({{0, 0}, {1, 1}, {2, 2}, {3, 3}})},
    {"DiagonalFromOutside", line(-2, -2, 3, 3), only({{0, 0}, {1, 1}, {2, 2}})},
    {"EqualPoints", line(3, 3, 3, 3), [](int, int) { return false; }},
    {"SteepTieStaysNearStart", line(1, 2, 2, 0), only({{1, 2}, {1, 1}})},
    {"ShallowRoundsToNearest", line(0, 0, 6, 2),
     only({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}})},
    {"ShallowTieForward", line(0, 0, 4, 2), only({{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
    {"ShallowTieBackward", line(4, 2, 0, 0), only({{4, 2}, {3, 2}, {2, 1}, {1, 1}})},
    {"RowLineFarOutside", line(-1000000, 4, 1000000, 4), [](int, int y) { return y == 4; }},
    {"RowLineExtremeCoordinates", line(INT_MAX, 2, INT_MIN, 2), [](int, int y) { return y == 2; }},
    {"SetPixel", [](Surface& s) { s.setPixel(3, 5, kInk); }, only({{3, 5}})},
});

class SurfacePixels : public testing::TestWithParam<PixelCase> {};

TEST_P(SurfacePixels, CoversExactlyTheExpectedPixels)
{
    Surface surface(W, H, 0);
    GetParam().draw(surface);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Comparing the uncovered pixels with 0 as well catches a drawing that spills over.
            EXPECT_EQ(surface.pixel(x, y), GetParam().covers(x, y) ? kInk : 0)
                << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Rules, SurfacePixels, testing::ValuesIn(kPixelCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first device pixel of `blocks` (a surface of scale s) that is not its pixel of `pixels` (the
// same drawing at scale 1), or "".
std::string firstBlockMismatch(const Surface& pixels, const Surface& blocks)
{
    const int s = blocks.scale();
    for (int y = 0; y < blocks.deviceHeight(); ++y) {
        for (int x = 0; x < blocks.deviceWidth(); ++x) {
            // Device pixels lie row after row, deviceWidth to a row. Integer division finds the
            // drawing pixel: at scale 3, device columns 3 to 5 all belong to pixel 1. toPixel
            // brings the expected colour into the stored form before comparing.
            if (blocks.data()[y * blocks.deviceWidth() + x] !=
                Surface::toPixel(pixels.pixel(x / s, y / s))) {
                return "device pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

// More drawings than the pixel rules above, each on a patterned surface.
const auto kScaledDrawings = std::to_array<std::pair<const char*, Draw>>({
    {"Ellipse",
     [](Surface& s) {
         s.ellipse({1, 0, 10, 7}, kInk, rgb(9, 9, 9));
     }},
    {"FocusRect",
     [](Surface& s) {
         // The mark combines the text colour with what is already there, so the pattern beneath
         // has to be right at each scale as well.
         s.setTextColor(rgb(0, 0, 0xFF));
         s.drawFocusRect({1, 1, 10, 6});
     }},
    {"FocusRectTwice",
     [](Surface& s) {
         // The second mark undoes the first, so both surfaces should be back at the pattern.
         s.drawFocusRect({0, 0, 7, 5});
         s.drawFocusRect({0, 0, 7, 5});
     }},
    {"BlitWithinOverlapping", [](Surface& s) { s.blit(2, 1, 6, 4, s, 0, 0); }},
    {"BlitFromAScaleOneSurface",
     [](Surface& s) {
         // The source keeps scale 1 while the target may have 2 or 3, so the copy has to enlarge
         // each source pixel to a block.
         Surface source(4, 3, rgb(1, 2, 3));
         source.setPixel(1, 1, kInk);
         s.blit(3, 2, 4, 3, source, 0, 0);
     }},
    {"WriteRgbOfReadRgb",
     [](Surface& s) {
         // Rgb24 blocks are counted in drawing pixels at any scale: this one has 4 x 3 = 12
         // entries, and the rectangle written below has the same size.
         const std::vector<Rgb24> block = s.readRgb({0, 0, 4, 3});
         s.writeRgb({5, 3, 9, 6}, block);
     }},
});

class SurfaceAtScale
    : public testing::TestWithParam<std::tuple<std::pair<const char*, Draw>, int>> {};

// A scale changes no rule: each pixel drawn becomes its block of device pixels.
TEST_P(SurfaceAtScale, DrawsEachPixelAsItsBlock)
{
    const auto& [drawing, scale] = GetParam();
    // Gives each pixel a colour that depends on its position, so that a block copied from the
    // wrong place shows. The largest components are 200, 180 and 112, which all fit in a byte.
    const auto patterned = [](int s) {
        Surface surface(W, H, 0, s);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                surface.setPixel(x, y, rgb(x * 20, y * 30, (x + y) * 7));
            }
        }
        return surface;
    };
    Surface one = patterned(1);
    Surface many = patterned(scale);
    // The scale 1 surface is the reference; its own correctness is the concern of the pixel tests.
    drawing.second(one);
    drawing.second(many);
    // firstBlockMismatch walks the scaled surface's own size, so a wrong width has to be caught
    // separately.
    EXPECT_EQ(many.deviceWidth(), W * scale);
    EXPECT_EQ(firstBlockMismatch(one, many), "");
}

// Joins both tables, so a case added to kPixelCases is tested at the larger scales too. The names
// end up in test names and must be unique across the two.
std::vector<std::pair<const char*, Draw>> everyDrawing()
{
    std::vector<std::pair<const char*, Draw>> all(kScaledDrawings.begin(), kScaledDrawings.end());
    for (const PixelCase& c : kPixelCases) {
        all.emplace_back(c.name, c.draw);
    }
    return all;
}

INSTANTIATE_TEST_SUITE_P(Blocks, SurfaceAtScale,
                         testing::Combine(testing::ValuesIn(everyDrawing()), testing::Values(2, 3)),
                         [](const auto& info) {
                             // The scale distinguishes two runs of one drawing, for example
                             // FocusRectAtScale2 and FocusRectAtScale3.
                             return std::string(std::get<0>(info.param).first) + "AtScale" +
                                    std::to_string(std::get<1>(info.param));
                         });

TEST(Surface, OutsideReadsBlackAndWritesNothing)
{
    Surface surface(3, 2, rgb(9, 9, 9));
    surface.setPixel(-1, 0, kInk);
    surface.setPixel(3, 1, kInk);
    surface.setPixel(0, 2, kInk);
    // Outside pixels read as 0 and not as the surface's fill colour.
    EXPECT_EQ(surface.pixel(-1, 0), 0u);
    EXPECT_EQ(surface.pixel(0, 2), 0u);
    // Walks all six pixels row by row: i = 4 is column 1 of row 1.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(surface.pixel(i % 3, i / 3), rgb(9, 9, 9));
    }
}

TEST(Surface, StoresTwentyFourBitColours)
{
    // Just the low 24 bits of a colour are kept: the top byte 0xFF disappears here, and 0x80000005
    // below becomes plain 5.
    Surface surface(2, 1, 0xFF00FF00);
    EXPECT_EQ(surface.pixel(0, 0), 0x0000FF00u);
    surface.setPixel(1, 0, 0x80000005);
    EXPECT_EQ(surface.pixel(1, 0), 0x00000005u);
}

TEST(Surface, LineToMovesTheCurrentPositionAndJoinsWithoutGaps)
{
    Surface surface(W, H, 0);
    surface.moveTo(1, 1);
    surface.lineTo(5, 1, kInk);
    // The position moves to the end point even though that pixel has not been drawn. The next
    // segment starts there and draws it, so joined lines have neither a gap nor a pixel drawn
    // twice at the corner.
    EXPECT_EQ(surface.currentPosition(), (Point{5, 1}));
    surface.lineTo(5, 4, kInk);
    EXPECT_EQ(surface.pixel(4, 1), kInk);
    EXPECT_EQ(surface.pixel(5, 1), kInk); // start of the second segment
    EXPECT_EQ(surface.pixel(5, 3), kInk);
    // The end of the last segment stays untouched until another line continues from it.
    EXPECT_EQ(surface.pixel(5, 4), 0u);
}

// Rows of a box (0, 0, 8, 6): '.' untouched, 'O' pen, 'F' brush.
TEST(Surface, EllipseEightBySix)
{
    const std::array<const char*, 6> expected{
        "..OOOO..", ".OOOOOO.", "OOFFFFOO", "OOFFFFOO", ".OOOOOO.", "..OOOO..",
    };
    Surface surface(8, 6, 0);
    // Pen 1 and brush 2 are chosen so that a pixel value can directly index ".OF" below, with 0
    // for untouched.
    surface.ellipse({0, 0, 8, 6}, 1, 2);
    for (int y = 0; y < 6; ++y) {
        std::string row;
        for (int x = 0; x < 8; ++x) {
            row += ".OF"[surface.pixel(x, y)];
        }
        EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
    }
}

TEST(Surface, EllipseFiveByFiveKeepsOneBrushPixel)
{
    // The stroke is two pixels thick, so of the five in the middle row only the centre one is left
    // for the brush.
    const std::array<const char*, 5> expected{".OOO.", "OOOOO", "OOFOO", "OOOOO", ".OOO."};
    Surface surface(5, 5, 0);
    surface.ellipse({0, 0, 5, 5}, 1, 2);
    for (int y = 0; y < 5; ++y) {
        std::string row;
        for (int x = 0; x < 5; ++x) {
            row += ".OF"[surface.pixel(x, y)];
        }
        EXPECT_EQ(row, expected[static_cast<std::size_t>(y)]) << "row " << y;
    }
}

TEST(Surface, ButtonSizedEllipseHasATwoPixelStrokeInsideItsBox)
{
    constexpr Color kPen = rgb(1, 0, 0);
    constexpr Color kBrush = rgb(0, 2, 0);
    // One pixel larger than the ellipse's box on each side, which gives a margin for detecting
    // spill. The box covers x 1 to 193 and y 1 to 41, with its centre at (97, 21).
    Surface surface(195, 43, 0);
    surface.ellipse({1, 1, 194, 42}, kPen, kBrush);
    // Middle row and middle column: two pen pixels at each end, then brush.
    for (const int x : {1, 2, 192, 193}) {
        EXPECT_EQ(surface.pixel(x, 21), kPen) << x;
    }
    EXPECT_EQ(surface.pixel(3, 21), kBrush);
    EXPECT_EQ(surface.pixel(191, 21), kBrush);
    for (const int y : {1, 2, 40, 41}) {
        EXPECT_EQ(surface.pixel(97, y), kPen) << y;
    }
    EXPECT_EQ(surface.pixel(97, 3), kBrush);
    EXPECT_EQ(surface.pixel(97, 39), kBrush);
    // Nothing outside the box, the box's corners untouched, left-right and
    // top-bottom symmetric.
    for (int y = 0; y < 43; ++y) {
        for (int x = 0; x < 195; ++x) {
            const Color c = surface.pixel(x, y);
            if (x == 0 || y == 0 || x == 194 || y == 42) {
                EXPECT_EQ(c, 0u) << x << "," << y;
            }
            // The mirror of column x is 194 - x, so 1 pairs with 193; rows pair through 42 - y in
            // the same way.
            EXPECT_EQ(c, surface.pixel(194 - x, y)) << x << "," << y;
            EXPECT_EQ(c, surface.pixel(x, 42 - y)) << x << "," << y;
        }
    }
    EXPECT_EQ(surface.pixel(1, 1), 0u);
    EXPECT_EQ(surface.pixel(193, 41), 0u);
}

TEST(Surface, EllipseOfEmptyBoxDrawsNothing)
{
    Surface surface(5, 5, 0);
    // One box has no width, the next no height; neither may leave even an outline.
    surface.ellipse({2, 2, 2, 5}, 1, 2);
    surface.ellipse({0, 3, 5, 3}, 1, 2);
    for (int i = 0; i < 25; ++i) {
        EXPECT_EQ(surface.pixel(i % 5, i / 5), 0u);
    }
}

// Position-dependent colours for comparing copies: red follows x and green follows y, so no two
// pixels are alike at the sizes used here.
Surface patterned(int w, int h)
{
    Surface s(w, h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            s.setPixel(x, y, rgb(x * 17, y * 29, (x + y) * 5));
        }
    }
    return s;
}

struct FocusCase {
    const char* name;
    Rect rect;
    Color textColor;
};

void PrintTo(const FocusCase& c, std::ostream* os)
{
    *os << c.name;
}

// White text makes the dot mask 0, so the mark shows through the gaps instead of the dots. In
// FarBeyondTheSurface the side edges lie far outside, and only the outline's rows 1 and 4 cross
// the surface.
const auto kFocusCases = std::to_array<FocusCase>({
    {"ButtonFocusRect", {2, 1, 9, 6}, 0},
    {"ColouredText", {2, 1, 9, 6}, rgb(0, 0, 255)},
    {"WhiteTextStillShows", {2, 1, 9, 6}, rgb(255, 255, 255)},
    {"OnePixel", {3, 3, 4, 4}, 0},
    {"OneRow", {1, 2, 8, 3}, 0},
    {"TwoByTwo", {4, 2, 6, 4}, 0},
    {"PartlyOutside", {-2, -1, 5, 4}, 0},
    {"Empty", {4, 4, 4, 6}, 0},
    {"FarBeyondTheSurface", {-1000000000, 1, 1000000000, 5}, 0},
});

class FocusRect : public testing::TestWithParam<FocusCase> {};

TEST_P(FocusRect, ChecksTheOutlineAndSecondDrawingRestores)
{
    const FocusCase& c = GetParam();
    const Surface before = patterned(W, H);
    Surface surface = before;
    surface.setTextColor(c.textColor);
    surface.drawFocusRect(c.rect);
    // Dots and gaps use complementary masks, so at least one of them changes pixels whatever the
    // text colour. Black text gives 0xFFFFFF for the dots and 0 for the gaps.
    const Color dotMask = c.textColor ^ 0xFFFFFF;
    const Color gapMask = c.textColor;
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool onOutline =
                c.rect.contains(x, y) && (x == c.rect.left || x == c.rect.right - 1 ||
                                          y == c.rect.top || y == c.rect.bottom - 1);
            // The dots follow the parity of the surface coordinates, not the distance from the
            // rectangle's corner; moving the rectangle by one pixel does not move the pattern.
            const Color mask = !onOutline ? 0 : (x + y) % 2 == 0 ? dotMask : gapMask;
            EXPECT_EQ(surface.pixel(x, y), before.pixel(x, y) ^ mask)
                << "at (" << x << ", " << y << ")";
        }
    }
    // Applying the same XOR masks again restores each pixel, which is how a mark is erased without
    // saving what lay beneath.
    surface.drawFocusRect(c.rect);
    // W * H entries cover the whole buffer because these surfaces are made without a scale above
    // 1.
    EXPECT_EQ(std::vector<Color>(surface.data(), surface.data() + W * H),
              std::vector<Color>(before.data(), before.data() + W * H));
}

INSTANTIATE_TEST_SUITE_P(Xor, FocusRect, testing::ValuesIn(kFocusCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct BlitCase {
    const char* name;
    // Destination corner, block size, then source corner, in the argument order of blit.
    int dx, dy, w, h, sx, sy;
};

void PrintTo(const BlitCase& c, std::ostream* os)
{
    *os << c.name;
}

// The source is 5 by 4. Parts missing from it are left out, and the rest stays where it belongs:
// SourceBeyondItsEdge starts at (4, 2) and copies one column of two pixels. PastRightAndBottom
// keeps just the two target pixels (9, 6) and (10, 6) of its 4 by 3 block.
const auto kBlitCases = std::to_array<BlitCase>({
    {"Inside", 1, 1, 4, 3, 0, 0},
    {"NegativeDestination", -1, -2, 4, 4, 0, 0},
    {"PastRightAndBottom", W - 2, H - 1, 4, 3, 1, 0},
    {"SourcePartlyOutside", 2, 2, 5, 4, -2, -1},
    {"SourceBeyondItsEdge", 0, 0, 3, 3, 4, 2},
    {"ZeroSize", 1, 1, 0, 3, 0, 0},
    {"NegativeSize", 1, 1, -3, 3, 0, 0},
});

class Blit : public testing::TestWithParam<BlitCase> {};

TEST_P(Blit, CopiesTheClippedBlockOnly)
{
    const BlitCase& c = GetParam();
    Surface source(5, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 5; ++x) {
            // The colour records the source position, 100 + x and 200 + y, so a target pixel
            // reveals where it was copied from.
            source.setPixel(x, y, rgb(100 + x, 200 + y, 7));
        }
    }
    Surface target(W, H, rgb(1, 1, 1));
    target.blit(c.dx, c.dy, c.w, c.h, source, c.sx, c.sy);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            // Maps the target pixel back to its source pixel. In SourcePartlyOutside, target x = 4
            // comes from -2 + 4 - 2 = 0, the first source column that exists.
            const int u = c.sx + x - c.dx;
            const int v = c.sy + y - c.dy;
            // Three things must hold: the pixel lies in the block, its source lies on the source
            // surface, and the loop itself keeps to the target. Otherwise the background remains.
            const bool copied = x - c.dx >= 0 && x - c.dx < c.w && y - c.dy >= 0 &&
                                y - c.dy < c.h && source.bounds().contains(u, v);
            EXPECT_EQ(target.pixel(x, y), copied ? rgb(100 + u, 200 + v, 7) : rgb(1, 1, 1))
                << "at (" << x << ", " << y << ")";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Copy, Blit, testing::ValuesIn(kBlitCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Surface, BlitNegativeDestinationShowsTheSourcesLowerRight)
{
    Surface source = patterned(4, 4);
    Surface target(2, 2);
    // The first two rows and columns of the block fall off the target, so its corner shows source
    // pixel (2, 2).
    target.blit(-2, -2, 4, 4, source, 0, 0);
    EXPECT_EQ(target.pixel(0, 0), source.pixel(2, 2));
    EXPECT_EQ(target.pixel(1, 1), source.pixel(3, 3));
}

TEST(Surface, BlitWithinOneSurfaceHandlesOverlap)
{
    const Surface original = patterned(6, 6);
    // The shifts point in different directions, so no single fixed copying order can pass them
    // all. Moving right by 2, for instance, makes source column 3 the first target column, and it
    // must be read before it is overwritten.
    for (const Point shift :
         {Point{1, 1}, Point{-1, -1}, Point{2, 0}, Point{0, -1}, Point{-1, 2}}) {
        Surface s = original;
        s.blit(1 + shift.x, 1 + shift.y, 3, 3, s, 1, 1);
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // The comparison uses the untouched original, since parts of the source block in s
                // have been overwritten.
                EXPECT_EQ(s.pixel(1 + shift.x + x, 1 + shift.y + y), original.pixel(1 + x, 1 + y));
            }
        }
    }
}

TEST(Surface, ReadRgbPartlyOutsideReadsBlackThere)
{
    Surface surface(3, 2);
    surface.setPixel(0, 0, rgb(1, 2, 3));
    surface.setPixel(2, 1, rgb(250, 128, 7));
    // The result is row by row over the full rectangle, including the parts off the surface.
    // Surface pixel (2, 1) is in row 1, column 3, hence index 4 + 3 = 7.
    const std::vector<Rgb24> px = surface.readRgb({-1, 0, 3, 3}); // 4 x 3
    ASSERT_EQ(px.size(), 12u);
    EXPECT_EQ(px[0], (Rgb24{0, 0, 0}));     // (-1, 0)
    EXPECT_EQ(px[1], (Rgb24{1, 2, 3}));     // (0, 0)
    EXPECT_EQ(px[7], (Rgb24{250, 128, 7})); // (2, 1)
    for (std::size_t i = 8; i < 12; ++i) {  // row 2 is below the surface
        EXPECT_EQ(px[i], (Rgb24{0, 0, 0}));
    }
    // A rectangle without width gives an empty vector instead of an error.
    EXPECT_TRUE(surface.readRgb({2, 2, 2, 4}).empty());
}

TEST(Surface, WriteRgbPartlyOutsideWritesOnlyTheSurfacePart)
{
    Surface surface(3, 2, rgb(9, 9, 9));
    std::vector<Rgb24> px(4);
    for (std::size_t i = 0; i < px.size(); ++i) {
        // Each entry is different: entry 2 is (3, 0, 20).
        px[i] = {static_cast<std::uint8_t>(i + 1), 0, static_cast<std::uint8_t>(10 * i)};
    }
    surface.writeRgb({2, -1, 4, 1}, px); // 2 x 2: only (2, 0) lies on the surface
    // Entries 0 and 1 belong to row -1 and are skipped, not shifted down, so (2, 0) receives entry
    // 2.
    EXPECT_EQ(surface.pixel(2, 0), rgb(3, 0, 20));
    EXPECT_EQ(surface.pixel(1, 0), rgb(9, 9, 9));
    EXPECT_EQ(surface.pixel(2, 1), rgb(9, 9, 9));
}

TEST(Surface, ReadAndWriteRgbRoundTrip)
{
    const Surface original = patterned(W, H);
    Surface copy(W, H);
    // The rectangle sticks out on the left and at the bottom, and leaves out row 0 and the last
    // column. Reading fills the outside part with black and writing drops it again, so the indices
    // of both calls stay in step.
    copy.writeRgb({-2, 1, W - 1, H + 3}, original.readRgb({-2, 1, W - 1, H + 3}));
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            const bool inside = x < W - 1 && y >= 1;
            EXPECT_EQ(copy.pixel(x, y), inside ? original.pixel(x, y) : 0u);
        }
    }
}

TEST(Surface, WriteRgbWithAShortBufferStopsAtItsEnd)
{
    Surface surface(3, 1, 0);
    // The rectangle needs three entries and gets one; the pixels without an entry keep their
    // colour.
    surface.writeRgb({0, 0, 3, 1}, {Rgb24{5, 5, 5}});
    EXPECT_EQ(surface.pixel(0, 0), rgb(5, 5, 5));
    EXPECT_EQ(surface.pixel(1, 0), 0u);
}

TEST(Surface, NearestColourIsTheIdentity)
{
    Surface surface(1, 1);
    // The colour is almost a neutral grey, so rounding to a coarser palette would change it.
    EXPECT_EQ(surface.nearestColor(rgb(0xC0, 0xC0, 0xC1)), rgb(0xC0, 0xC0, 0xC1));
}

// A whole-surface fill is made only when something needs the pixels, row by row; every
// way of drawing on part of the surface or reading it sees the fill first.
struct AfterWholeFill {
    // Free text with spaces and punctuation, turned into a valid test name where the suite is
    // instantiated.
    const char* name;
    Draw draw;
    Covers covers; // pixels that end up in kInk; the rest keep the fill
};

void PrintTo(const AfterWholeFill& c, std::ostream* os)
{
    *os << c.name;
}

class SurfaceAfterWholeFill : public ::testing::TestWithParam<std::tuple<AfterWholeFill, int>> {};

TEST_P(SurfaceAfterWholeFill, SeesTheFillUnderWhatItDraws)
{
    const auto& [c, scale] = GetParam();
    constexpr Color kFill = rgb(0xA0, 0xB0, 0xC0);
    // Runs the test for both ways of filling everything: clear, and a rectangle reaching three
    // pixels past each edge, which must count as a whole fill too.
    for (const Draw& fill : {Draw([](Surface& s) { s.clear(kFill); }), Draw([](Surface& s) {
                                 s.fillRect({-3, -3, W + 3, H + 3}, kFill);
                             })}) {
        Surface surface(W, H, rgb(1, 2, 3), scale);
        // Drawn before the fill, so none of it may show through afterwards.
        surface.fillRect({2, 2, 5, 5}, rgb(9, 9, 9));
        fill(surface);
        c.draw(surface);
        // The result is read through readRgb, data and pixel, so a route that skipped the waiting
        // fill would show the old colours.
        const std::vector<Rgb24> rgb24 = surface.readRgb(surface.bounds());
        const Surface::Pixel* device = surface.data();
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const Color want = c.covers(x, y) ? kInk : kFill;
                ASSERT_EQ(surface.pixel(x, y), want) << x << "," << y;
                const Rgb24 p = rgb24[static_cast<std::size_t>(y * W + x)];
                ASSERT_EQ(rgb(p.red, p.green, p.blue), want) << x << "," << y;
                // Looks at the top left device pixel of each block: at scale 2, pixel (3, 1) is
                // device column 6 in row 2.
                ASSERT_EQ(device[(y * scale) * surface.deviceWidth() + x * scale],
                          Surface::toPixel(want));
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOfDrawing, SurfaceAfterWholeFill,
    ::testing::Combine(
        ::testing::Values(
            AfterWholeFill{"nothing", [](Surface&) {}, [](int, int) { return false; }},
            AfterWholeFill{"a rectangle",
                           [](Surface& s) {
                               s.fillRect({1, 1, 3, 2}, kInk);
                           },
                           [](int x, int y) { return y == 1 && x >= 1 && x < 3; }},
            AfterWholeFill{"a pixel", [](Surface& s) { s.setPixel(4, 3, kInk); },
                           [](int x, int y) { return x == 4 && y == 3; }},
            AfterWholeFill{"a row line",
                           [](Surface& s) {
                               s.moveTo(0, 6);
                               s.lineTo(W, 6, kInk);
                           },
                           [](int, int y) { return y == 6; }},
            AfterWholeFill{"a slanted line",
                           [](Surface& s) {
                               // Touches one pixel in each of rows 0 to 2, so the rest of those
                               // rows has to come from the fill.
                               s.moveTo(0, 0);
                               s.lineTo(3, 3, kInk);
                           },
                           [](int x, int y) { return x == y && x < 3; }},
            AfterWholeFill{"a copy from a surface of its own",
                           [](Surface& s) {
                               // The source has itself only been cleared, so the copy must see the
                               // waiting fill of both surfaces.
                               Surface ink(2, 2, 0, s.scale());
                               ink.clear(kInk);
                               s.blit(8, 5, 2, 2, ink, 0, 0);
                           },
                           [](int x, int y) { return x >= 8 && x < 10 && y >= 5 && y < 7; }},
            AfterWholeFill{"whole rows",
                           [](Surface& s) {
                               // Covers rows 1 and 2 over the full width; the rows above and below
                               // must still receive the fill.
                               s.fillRect({0, 1, W, 3}, kInk);
                           },
                           [](int, int y) { return y >= 1 && y < 3; }},
            AfterWholeFill{"whole rows, then a rectangle over them and the rows below",
                           [](Surface& s) {
                               s.fillRect({0, 1, W, 3}, kInk);
                               // Rows 2 to 4: the rectangle begins in a row that was just replaced
                               // and continues into rows that still show the fill.
                               s.fillRect({2, 2, 4, 5}, kInk);
                           },
                           [](int x, int y) {
                               return (y >= 1 && y < 3) || (x >= 2 && x < 4 && y >= 2 && y < 5);
                           }},
            AfterWholeFill{"whole rows, then a slanted line through the rest",
                           [](Surface& s) {
                               s.fillRect({0, 0, W, 2}, kInk);
                               s.moveTo(0, 0);
                               // Passes through rows 0 and 1, already in ink, and then marks
                               // single pixels in rows 2 to 4.
                               s.lineTo(5, 5, kInk);
                           },
                           [](int x, int y) { return y < 2 || (x == y && x < 5); }},
            AfterWholeFill{"whole rows, then another whole fill",
                           [](Surface& s) {
                               s.fillRect({0, 1, W, 3}, rgb(7, 7, 7));
                               // The later fill covers the rows drawn in between, so their colour
                               // must not reappear when the pixels are made.
                               s.clear(kInk);
                           },
                           [](int, int) { return true; }},
            AfterWholeFill{
                "written 24-bit pixels",
                [](Surface& s) {
                    // The same three components as kInk, given as red, green and blue.
                    s.writeRgb({0, 0, 2, 1}, {Rgb24{0x12, 0x34, 0x56}, Rgb24{0x12, 0x34, 0x56}});
                },
                [](int x, int y) { return y == 0 && x < 2; }}),
        ::testing::Values(1, 2)),
    [](const auto& info) {
        // "a row line" at scale 2 is ARowLineAtScale2.
        std::string name;
        // Test names may not contain spaces or punctuation, so other characters are dropped and
        // the next letter is made a capital. The hyphen also ends a word: "written 24-bit pixels"
        // becomes Written24BitPixels.
        bool wordStart = true;
        for (const char* c = std::get<0>(info.param).name; *c != '\0'; ++c) {
            // The cast matters because isalnum is undefined for negative char values.
            if (std::isalnum(static_cast<unsigned char>(*c))) {
                name += wordStart ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c)))
                                  : *c;
            }
            wordStart = !std::isalnum(static_cast<unsigned char>(*c));
        }
        return name + "AtScale" + std::to_string(std::get<1>(info.param));
    });

TEST(Surface, AFocusMarkOverAWholeFillTogglesTheFill)
{
    Surface surface(W, H);
    surface.clear(rgb(0x40, 0x40, 0x40));
    // XOR needs the colour below it, so the fill must be in place before the mark is applied.
    // Otherwise the second mark could not bring the fill colour back.
    surface.drawFocusRect(surface.bounds());
    EXPECT_NE(surface.pixel(0, 0), rgb(0x40, 0x40, 0x40));
    EXPECT_EQ(surface.pixel(3, 3), rgb(0x40, 0x40, 0x40));
    surface.drawFocusRect(surface.bounds());
    EXPECT_EQ(surface.pixel(0, 0), rgb(0x40, 0x40, 0x40));
}

// With a clip set, each drawing call changes the pixels inside the clip as it does without one,
// and no other, whatever fill is still waiting to be made.
struct ClippedDrawing {
    const char* name;
    Draw draw;
};

void PrintTo(const ClippedDrawing& c, std::ostream* os)
{
    *os << c.name;
}

struct ClipStart {
    const char* name;
    // Brings the surface into its state before the clip is set, for instance with a fill still
    // waiting.
    Draw prepare;
};

void PrintTo(const ClipStart& c, std::ostream* os)
{
    *os << c.name;
}

// An inner rectangle, a band of full rows, an empty clip that lets nothing through, and one that
// sticks out on three sides.
const Rect kClips[] = {{2, 1, 8, 5}, {0, 2, W, 4}, {3, 3, 3, 3}, {-2, -2, 4, H + 9}};

class SurfaceClip : public ::testing::TestWithParam<std::tuple<ClippedDrawing, ClipStart, int>> {};

TEST_P(SurfaceClip, DrawsInsideTheClipWhatItDrawsWithoutOne)
{
    const auto& [c, start, scale] = GetParam();
    for (const Rect& clip : kClips) {
        Surface before(W, H, 0, scale);
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                before.setPixel(x, y, rgb(x * 20, y * 30, 200));
            }
        }
        start.prepare(before);
        // Both copies are taken after prepare, so they start from the same pixels and the same
        // waiting fill. `before` itself is never drawn on again and stays the reference for what
        // lies outside the clip.
        Surface whole = before;
        c.draw(whole);
        Surface part = before;
        part.setClip(clip);
        c.draw(part);
        // The clip is removed before reading, so the checks run on an unclipped surface.
        part.resetClip();
        const Surface::Pixel* device = part.data();
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                // Inside the clip the result must match the unclipped drawing, outside it the
                // state before the drawing.
                const Color want = clip.contains(x, y) ? whole.pixel(x, y) : before.pixel(x, y);
                ASSERT_EQ(part.pixel(x, y), want) << x << "," << y;
                // Visits each device pixel of the block: k / scale is the row within it and k %
                // scale the column, so at scale 2, k = 3 is the lower right one.
                for (int k = 0; k < scale * scale; ++k) {
                    ASSERT_EQ(device[(y * scale + k / scale) * part.deviceWidth() + x * scale +
                                     k % scale],
                              Surface::toPixel(want))
                        << x << "," << y;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOfDrawing, SurfaceClip,
    ::testing::Combine(
        ::testing::Values(
            ClippedDrawing{"clear", [](Surface& s) { s.clear(kInk); }},
            ClippedDrawing{"a whole fill", [](Surface& s) { s.fillRect({-1, -1, W, H}, kInk); }},
            ClippedDrawing{"a rectangle", [](Surface& s) { s.fillRect({1, 0, 6, 6}, kInk); }},
            ClippedDrawing{"a frame", [](Surface& s) { s.frameRect({1, 1, 10, 6}, kInk); }},
            ClippedDrawing{"pixels",
                           [](Surface& s) {
                               for (int i = 0; i < W; ++i) {
                                   // The row wraps after H pixels, so column 7 starts again at row
                                   // 0 and the pixels fall both inside and outside the clips.
                                   s.setPixel(i, i % H, kInk);
                               }
                           }},
            ClippedDrawing{"a row line",
                           [](Surface& s) {
                               s.moveTo(-3, 3);
                               // Both ends lie off the surface, so the line has to be cut by the
                               // surface as well as by the clip.
                               s.lineTo(W + 2, 3, kInk);
                           }},
            ClippedDrawing{"a column line",
                           [](Surface& s) {
                               s.moveTo(3, H + 1);
                               s.lineTo(3, -1, kInk);
                           }},
            ClippedDrawing{"a slanted line",
                           [](Surface& s) {
                               s.moveTo(0, 0);
                               // The slope is not a whole step per pixel. Starting the line afresh
                               // at the clip's edge would round differently, so its pixels must be
                               // those of the full line.
                               s.lineTo(W, H, kInk);
                           }},
            ClippedDrawing{"an ellipse",
                           [](Surface& s) { s.ellipse({0, 0, W, H}, kInk, rgb(1, 200, 3)); }},
            ClippedDrawing{"a focus mark",
                           [](Surface& s) {
                               // Green text gives non-zero masks for both dots and gaps, so each
                               // pixel of the outline changes and a mark outside the clip cannot
                               // go unnoticed.
                               s.setTextColor(rgb(0, 0xFF, 0));
                               s.drawFocusRect({1, 1, 9, 6});
                           }},
            ClippedDrawing{"a copy",
                           [](Surface& s) {
                               const Surface source(W, H, kInk, s.scale());
                               s.blit(1, 1, W, H, source, 0, 0);
                           }},
            ClippedDrawing{"a copy at another scale",
                           [](Surface& s) {
                               // The source is at scale 2 or 3 for a target at 1 or 2, so the
                               // blocks of the two surfaces never have the same size.
                               Surface source(W, H, kInk, s.scale() + 1);
                               source.fillRect({0, 0, 3, 3}, rgb(7, 8, 9));
                               s.blit(-1, 1, W, H, source, 0, 0);
                           }},
            ClippedDrawing{"a write-back",
                           [](Surface& s) {
                               const Rect r{-1, 1, 8, 6};
                               std::vector<Rgb24> pixels = s.readRgb(r);
                               for (Rgb24& p : pixels) {
                                   // Inverting red makes the result depend on what was read, so
                                   // the read must give the right pixels inside the clip although
                                   // a clip is set.
                                   p.red = static_cast<std::uint8_t>(255 - p.red);
                               }
                               s.writeRgb(r, pixels);
                           }},
            ClippedDrawing{"a redraw: clear, face, rows and a frame",
                           [](Surface& s) {
                               // A typical repaint, with several full-surface and full-row
                               // drawings on top of each other. With a clip, none of them may
                               // replace a waiting fill outside it.
                               s.clear(rgb(1, 1, 1));
                               s.fillRect(s.bounds(), rgb(2, 2, 2));
                               for (int y = 1; y < H; ++y) {
                                   s.moveTo(0, y);
                                   s.lineTo(W, y, rgb(3, 3, y * 10));
                               }
                               s.frameRect(s.bounds(), kInk);
                           }}),
        ::testing::Values(
            ClipStart{"drawn", [](Surface&) {}},
            ClipStart{"filled whole", [](Surface& s) { s.clear(rgb(0xA0, 0xB0, 0xC0)); }},
            ClipStart{"filled whole, then in part",
                      [](Surface& s) {
                          s.clear(rgb(0xA0, 0xB0, 0xC0));
                          // Under this clip, clear recolours only columns 1 to 4 of rows 2 to 5,
                          // leaving a surface with two fill colours.
                          s.setClip({1, 2, 5, 6});
                          s.clear(rgb(0x10, 0x20, 0x30));
                          // The clip has to go before the test copies the surface, as the
                          // unclipped copy would otherwise inherit it.
                          s.resetClip();
                      }}),
        ::testing::Values(1, 2)));

TEST(SurfaceClip, IsTheBoundsUntilSetAndAfterAResize)
{
    Surface s(W, H);
    EXPECT_EQ(s.clip(), s.bounds());
    EXPECT_FALSE(s.clipped());
    s.setClip({-4, 2, 5, 40});
    // The clip is cut to the surface: left -4 becomes 0 and bottom 40 becomes H.
    EXPECT_EQ(s.clip(), (Rect{0, 2, 5, H}));
    EXPECT_TRUE(s.clipped());
    // A resize discards the clip, so code that needs one afterwards must set it again.
    s.resize(W + 1, H);
    EXPECT_EQ(s.clip(), s.bounds());
}

} // namespace
} // namespace platform
