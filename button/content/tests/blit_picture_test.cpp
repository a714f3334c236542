// Tests that BlitPicture composes each pixel as its mode says and touches
// nothing outside its rectangle.
#include "button/content/blit_picture.h"
#include "button/model/button_state.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <stdexcept>

namespace button {
namespace {

// Colours are 0x00BBGGRR, so 0x0000FF is red and 0xFF0000 is blue.
constexpr platform::Color kMask = 0xC0C0C0;
constexpr platform::Color kBlack = 0x000000;
constexpr platform::Color kWhite = 0xFFFFFF;

platform::Picture bitmap(int width, int height, std::vector<platform::Color> pixels)
{
    platform::Picture p;
    p.kind = platform::Picture::Kind::Bitmap;
    p.width = width;
    p.height = height;
    p.pixels = std::move(pixels);
    return p;
}

platform::Picture icon(int width, int height, std::vector<platform::Color> pixels,
                       std::vector<std::uint8_t> alpha)
{
    platform::Picture p = bitmap(width, height, std::move(pixels));
    p.kind = platform::Picture::Kind::Icon;
    p.alpha = std::move(alpha);
    return p;
}

// BlitPicture gets the mask colour as an argument as well, and the tests pass kMask there too;
// useMask decides whether matching pixels are left out.
ButtonState maskState(bool useMask)
{
    ButtonState state;
    state.UseMaskColor = toBool16(useMask);
    state.MaskColor = kMask;
    state.MaskRgb = kMask;
    return state;
}

struct PixelCase {
    const char* name;
    platform::Color picture;
    platform::Color background;
    bool useMask;
    BlitLook look;
    platform::Color expected;
};

class BlitPixel : public testing::TestWithParam<PixelCase> {};

TEST_P(BlitPixel, ComposesThePixel)
{
    const PixelCase& c = GetParam();
    // A one-pixel picture in the middle of a 3 x 3 surface leaves a border all round, and two
    // opposite corners are checked for it.
    platform::Surface surface(3, 3, c.background);
    BlitPicture(surface, maskState(c.useMask), 1, 1, 1, 1, bitmap(1, 1, {c.picture}), kMask,
                c.look);
    EXPECT_EQ(surface.pixel(1, 1), c.expected);
    EXPECT_EQ(surface.pixel(0, 0), c.background);
    EXPECT_EQ(surface.pixel(2, 2), c.background);
}

// The positional values are tint, darkOnly, greyscale and blend.
constexpr BlitLook kOwn{};
constexpr BlitLook kGrey{-1, false, true, false};
constexpr BlitLook kBlend{-1, false, false, true};

// The DarkOnly rows sit on either side of the limit: 0x808080 sums to 3 x 128 = 384 and is
// painted, 0x818080 sums to 385 and is not. White turns to grey 254 rather than 255 because the
// weighted red is rounded before the other channels are added. In BlendRoundsDownPerChannel red is
// (2 x 2 + 0) / 3 = 1, green (2 x 1 + 1) / 3 = 1 and blue (0 + 2) / 3 = 0, hence 0x000101.
INSTANTIATE_TEST_SUITE_P(
    Modes, BlitPixel,
    testing::Values(
        PixelCase{"MaskColourLeftOutWhileMaskOn", kMask, 0x112233, true, kOwn, 0x112233},
        PixelCase{"MaskColourDrawnWhileMaskOff", kMask, 0x112233, false, kOwn, kMask},
        PixelCase{"OneStepOffTheMaskIsDrawn", 0xC1C0C0, 0x112233, true, kOwn, 0xC1C0C0},
        PixelCase{"OwnColours", 0x345678, 0x112233, true, kOwn, 0x345678},
        PixelCase{"TintZeroIsBlack", 0x345678, 0x112233, true, {0, false, false, false}, kBlack},
        PixelCase{"TintPaintsEveryDrawnPixel",
                  kWhite,
                  0,
                  true,
                  {0x0A0B0C, false, false, false},
                  0x0A0B0C},
        PixelCase{
            "TintLeavesTheMaskOut", kMask, 0x112233, true, {0, false, false, false}, 0x112233},
        PixelCase{"DarkOnlyPaintsSum384", 0x808080, kWhite, true, {0, true, false, false}, kBlack},
        PixelCase{"DarkOnlySkipsSum385", 0x818080, kWhite, true, {0, true, false, false}, kWhite},
        PixelCase{"DarkOnlyIgnoredWithoutTint",
                  0xFFFFFF,
                  0x112233,
                  true,
                  {-1, true, false, false},
                  kWhite},
        PixelCase{"GreyOfWhiteIs254", kWhite, 0x112233, true, kGrey, 0xFEFEFE},
        PixelCase{"GreyOfRedIs76", 0x0000FF, 0x112233, true, kGrey, 0x4C4C4C},
        PixelCase{"GreyOfGreenIs150", 0x00FF00, 0x112233, true, kGrey, 0x969696},
        PixelCase{"GreyOfBlueIs28", 0xFF0000, 0x112233, true, kGrey, 0x1C1C1C},
        PixelCase{"GreyOfBlackIs0", kBlack, 0x112233, true, kGrey, kBlack},
        PixelCase{
            "GreyscaleWinsOverBlend", kWhite, kBlack, true, {-1, false, true, true}, 0xFEFEFE},
        PixelCase{
            "TintWinsOverGreyscale", kWhite, kBlack, true, {0x010203, false, true, true}, 0x010203},
        PixelCase{"BlendWhiteOverBlackIs170", kWhite, kBlack, true, kBlend, 0xAAAAAA},
        PixelCase{"BlendBlackOverWhiteIs85", kBlack, kWhite, true, kBlend, 0x555555},
        PixelCase{"BlendRoundsDownPerChannel", 0x000102, 0x020100, true, kBlend, 0x000101}),
    [](const testing::TestParamInfo<PixelCase>& info) { return info.param.name; });

TEST(BlitPicture, IconTransparencyBecomesTheMaskColour)
{
    // Opaque red, transparent, opaque pixel that is itself the mask colour, faint.
    const platform::Picture picture =
        icon(4, 1, {0x0000FF, 0x00FF00, kMask, 0xFF0000}, {255, 0, 255, 100});
    platform::Surface masked(4, 1, 0x112233);
    // The third pixel is opaque yet left out: only its colour counts once the icon is composed
    // onto the mask colour. The fourth, with alpha 100, falls below 128 and is transparent.
    BlitPicture(masked, maskState(true), 0, 0, 4, 1, picture, kMask, kOwn);
    EXPECT_EQ(masked.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(masked.pixel(1, 0), 0x112233u);
    EXPECT_EQ(masked.pixel(2, 0), 0x112233u);
    EXPECT_EQ(masked.pixel(3, 0), 0x112233u);

    // With the mask off nothing is left out, so the transparent pixels come out in the mask colour
    // rather than the surface's.
    platform::Surface unmasked(4, 1, 0x112233);
    BlitPicture(unmasked, maskState(false), 0, 0, 4, 1, picture, kMask, kOwn);
    EXPECT_EQ(unmasked.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(unmasked.pixel(1, 0), kMask);
    EXPECT_EQ(unmasked.pixel(2, 0), kMask);
    EXPECT_EQ(unmasked.pixel(3, 0), kMask);
}

TEST(BlitPicture, IconSmallerThanTheRectangleShowsTheMaskAroundIt)
{
    const platform::Picture picture = icon(1, 1, {0x0000FF}, {255});
    platform::Surface masked(2, 2, 0x112233);
    BlitPicture(masked, maskState(true), 0, 0, 2, 2, picture, kMask, kOwn);
    EXPECT_EQ(masked.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(masked.pixel(1, 1), 0x112233u);

    // The icon covers only (0, 0); the other three pixels of the rectangle hold the mask colour,
    // which shows once the mask is off.
    platform::Surface unmasked(2, 2, 0x112233);
    BlitPicture(unmasked, maskState(false), 0, 0, 2, 2, picture, kMask, kOwn);
    EXPECT_EQ(unmasked.pixel(1, 0), kMask);
    EXPECT_EQ(unmasked.pixel(1, 1), kMask);
}

TEST(BlitPicture, RectangleLargerThanABitmapLeavesTheRestAlone)
{
    platform::Surface surface(3, 2, 0x112233);
    // The mask is off here, so it is the picture's size alone that keeps the third column and
    // second row untouched, unlike the icon case.
    BlitPicture(surface, maskState(false), 0, 0, 3, 2, bitmap(2, 1, {0x0000FF, 0x00FF00}), kMask,
                kOwn);
    EXPECT_EQ(surface.pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(surface.pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(surface.pixel(2, 0), 0x112233u);
    EXPECT_EQ(surface.pixel(0, 1), 0x112233u);
}

TEST(BlitPicture, RectanglePartlyOffTheSurfaceChangesOnlyItsVisiblePart)
{
    // 3 x 3 picture of distinct colours, placed one pixel up and left of the surface.
    std::vector<platform::Color> pixels;
    // Picture pixel i is the grey i + 1, so a wrong row or column shows up as a wrong value.
    for (int i = 0; i < 9; ++i) {
        pixels.push_back(static_cast<platform::Color>(0x010101 * (i + 1)));
    }
    platform::Surface surface(4, 4, kWhite);
    BlitPicture(surface, maskState(false), -1, -1, 3, 3, bitmap(3, 3, pixels), kMask, kOwn);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Of the columns and rows -1 to 1 only 0 and 1 are on the surface. Surface pixel (0,
            // 0) shows picture pixel (1, 1), the grey 1 x 3 + 1 + 1 = 5.
            const bool covered = x < 2 && y < 2;
            const platform::Color want =
                covered ? static_cast<platform::Color>(0x010101 * ((y + 1) * 3 + (x + 1) + 1))
                        : kWhite;
            EXPECT_EQ(surface.pixel(x, y), want) << "at (" << x << ", " << y << ")";
        }
    }

    // Only the picture's left column is visible, in its rows 0 and 1, with greys 1 and 4. Blended
    // over white they give (2 + 255) / 3 = 85 = 0x55 and (8 + 255) / 3 = 87 = 0x57.
    platform::Surface right(4, 4, kWhite);
    BlitPicture(right, maskState(false), 3, 2, 3, 3, bitmap(3, 3, pixels), kMask, kBlend);
    EXPECT_EQ(right.pixel(3, 2), 0x555555u);
    EXPECT_EQ(right.pixel(3, 3), 0x575757u);
    EXPECT_EQ(right.pixel(2, 2), kWhite);
}

TEST(BlitPicture, OddWidthIsComposedPixelForPixel)
{
    // Five pixels of three bytes make 15, not a multiple of four, so a mix-up over row padding
    // would shift the second row. The mask colour sits at index 1 and at 5, the first pixel of
    // that row.
    const std::vector<platform::Color> pixels{0x0000FF, kMask,    0x00FF00, 0xFF0000, 0x808080,
                                              kMask,    0x010203, 0x040506, kWhite,   kBlack};
    platform::Surface surface(5, 2, 0x112233);
    BlitPicture(surface, maskState(true), 0, 0, 5, 2, bitmap(5, 2, pixels), kMask, kOwn);
    for (int i = 0; i < 10; ++i) {
        const platform::Color want = pixels[i] == kMask ? 0x112233 : pixels[i];
        EXPECT_EQ(surface.pixel(i % 5, i / 5), want) << "pixel " << i;
    }
}

TEST(BlitPicture, NegativeSizeMeansThePictureOwnSize)
{
    platform::Surface surface(3, 3, 0x112233);
    // Both sizes become 2, so the fourth colour lands at (1, 1) and (2, 2) lies outside.
    BlitPicture(surface, maskState(false), 0, 0, -1, -1, bitmap(2, 2, {1, 2, 3, 4}), kMask, kOwn);
    EXPECT_EQ(surface.pixel(1, 1), 4u);
    EXPECT_EQ(surface.pixel(2, 2), 0x112233u);
}

TEST(BlitPicture, ZeroSizeDrawsNothing)
{
    platform::Surface surface(2, 2, 0x112233);
    BlitPicture(surface, maskState(false), 0, 0, 0, 2, bitmap(2, 2, {1, 2, 3, 4}), kMask, kOwn);
    BlitPicture(surface, maskState(false), 0, 0, 2, 0, bitmap(2, 2, {1, 2, 3, 4}), kMask, kOwn);
    EXPECT_EQ(surface.pixel(0, 0), 0x112233u);
}

TEST(BlitPicture, OversizedRectangleIsAnOverflowBeforeDrawing)
{
    platform::Surface surface(2, 2, 0x112233);
    // 40000 x 20000 = 800,000,000 still fits in a signed 32-bit int; times 3 it is 2,400,000,000,
    // past the limit of 2,147,483,647.
    EXPECT_THROW(
        BlitPicture(surface, maskState(false), 0, 0, 40000, 20000, bitmap(1, 1, {0}), kMask, kOwn),
        std::overflow_error);
    EXPECT_EQ(surface.pixel(0, 0), 0x112233u);
}

} // namespace
} // namespace button
