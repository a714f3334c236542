// Compares BlitPicture, which composes straight onto the surface, with the
// plain 24-bit read, per-pixel compose and write-back over random pictures,
// looks, masks and placements.
#include "button/content/blit_picture.h"
#include "button/model/button_state.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <random>
#include <vector>

namespace button {
namespace {

std::uint8_t referenceGrey(platform::Color p)
{
    // The weighted red is rounded on its own before green and blue are added, which shows in the
    // result: white gives 76.5, rounded to the even 76, then 76 + 150.45 + 28.05 = 254.5, rounded
    // to 254. Rounding only once would give 255.
    const double t = std::nearbyint(platform::redOf(p) * 0.3);
    const double g = std::nearbyint((platform::greenOf(p) * 0.59 + t) + platform::blueOf(p) * 0.11);
    return static_cast<std::uint8_t>(g);
}

std::uint8_t referenceBlend(int picture, int background)
{
    // Integer division rounds down: 255 over 0 gives 510 / 3 = 170, and the largest sum, 765,
    // gives 255, so the result fits a byte.
    return static_cast<std::uint8_t>((2 * picture + background) / 3);
}

platform::Rgb24 toRgb24(platform::Color c)
{
    return {static_cast<std::uint8_t>(platform::redOf(c)),
            static_cast<std::uint8_t>(platform::greenOf(c)),
            static_cast<std::uint8_t>(platform::blueOf(c))};
}

// An empty result means the pixel is skipped even with the mask off, which happens only for a
// bitmap outside its own size. An icon yields the mask colour instead, so with the mask off its
// transparent and outer pixels are painted.
std::optional<platform::Color> referenceSource(const platform::Picture& picture, int u, int v,
                                               platform::Color maskColor)
{
    const bool inside = u < picture.width && v < picture.height;
    if (picture.kind == platform::Picture::Kind::Icon) {
        if (!inside) {
            return maskColor;
        }
        const std::size_t i = static_cast<std::size_t>(v * picture.width + u);
        // An alpha list shorter than the pixels makes the pixels past its end transparent.
        const bool opaque = i < picture.alpha.size() && picture.alpha[i] >= 128;
        return opaque ? picture.pixel(u, v) : maskColor;
    }
    if (!inside) {
        return std::nullopt;
    }
    return picture.pixel(u, v);
}

// The rectangle is read back, composed pixel by pixel and written back whole.
void referenceBlit(platform::Surface& surface, bool masked, int x, int y, int width, int height,
                   const platform::Picture& picture, platform::Color maskColor,
                   const BlitLook& look)
{
    if (width < 0) {
        width = picture.width;
    }
    if (height < 0) {
        height = picture.height;
    }
    // This also catches a negative size that was replaced by the size of an empty picture.
    if (width <= 0 || height <= 0) {
        return;
    }
    const platform::Rect target{x, y, x + width, y + height};
    std::vector<platform::Rgb24> background = surface.readRgb(target);
    // A negative tint converts to some colour too, but the branch that uses it tests look.tint
    // first.
    const platform::Rgb24 tint = toRgb24(static_cast<platform::Color>(look.tint));
    for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u) {
            const std::optional<platform::Color> source = referenceSource(picture, u, v, maskColor);
            if (!source) {
                continue;
            }
            // The upper eight bits go before the mask test, so 0xFFC0C0C0 is looked up as
            // 0xC0C0C0.
            const platform::Color p = *source & 0xFFFFFF;
            if (masked && surface.nearestColor(p) == maskColor) {
                continue;
            }
            platform::Rgb24& b = background[static_cast<std::size_t>(v) * width + u];
            // The order of these branches is the precedence: tint, then greyscale, then blend. A
            // tint of 0 is black, not absent, hence the >= 0.
            if (look.tint >= 0) {
                const int sum = platform::redOf(p) + platform::greenOf(p) + platform::blueOf(p);
                if (look.darkOnly && sum > 384) {
                    continue;
                }
                b = tint;
            } else if (look.greyscale) {
                const std::uint8_t g = referenceGrey(p);
                b = {g, g, g};
            } else if (look.blend) {
                b = {referenceBlend(platform::redOf(p), b.red),
                     referenceBlend(platform::greenOf(p), b.green),
                     referenceBlend(platform::blueOf(p), b.blue)};
            } else {
                b = toRgb24(p);
            }
        }
    }
    surface.writeRgb(target, background);
}

TEST(BlitPictureEquivalence, MatchesTheReadComposeWriteBackOverRandomCases)
{
    // The fixed seed makes the case number in a failure reproducible with the same standard
    // library.
    std::mt19937 random(20261222);
    const auto pick = [&](int lo, int hi) { return std::uniform_int_distribution(lo, hi)(random); };
    // A small palette, so the mask colour and its near misses come up often; some
    // entries carry bits above the 24 colour bits.
    const std::array<platform::Color, 8> palette{0xC0C0C0, 0xC1C0C0, 0x000000,   0xFFFFFF,
                                                 0x808080, 0x818080, 0xFFC0C0C0, 0x01345678};
    const auto colour = [&] {
        return pick(0, 2) == 0 ? static_cast<platform::Color>(random())
                               : palette[static_cast<std::size_t>(pick(0, 7))];
    };
    // The last two looks set several flags at once: with tint -1 greyscale must win over blend and
    // darkOnly must have no effect, while tint 0 must win over both greyscale and blend.
    const std::array<BlitLook, 7> looks{
        BlitLook{},
        BlitLook{0x0A0B0C, false, false, false},
        BlitLook{0x7F102030, true, false, false},
        BlitLook{-1, false, true, false},
        BlitLook{-1, false, false, true},
        BlitLook{-1, true, true, true},
        BlitLook{0, true, true, true},
    };
    for (int n = 0; n < 4000; ++n) {
        platform::Picture picture;
        picture.kind =
            pick(0, 1) == 0 ? platform::Picture::Kind::Bitmap : platform::Picture::Kind::Icon;
        picture.width = pick(0, 6);
        picture.height = pick(0, 6);
        const auto count = static_cast<std::size_t>(picture.width * picture.height);
        for (std::size_t i = 0; i < count; ++i) {
            picture.pixels.push_back(colour());
        }
        // About one picture in four gets only half its alpha values, such as 6 for 12 pixels, to
        // reach the short-list case in referenceSource.
        const std::size_t alphaCount = pick(0, 3) == 0 ? count / 2 : count;
        for (std::size_t i = 0; i < alphaCount; ++i) {
            picture.alpha.push_back(
                static_cast<std::uint8_t>(pick(0, 2) == 0 ? pick(0, 255) : pick(0, 1) * 255));
        }
        const platform::Color maskColor = pick(0, 5) == 0 ? colour() : 0xC0C0C0;
        const bool masked = pick(0, 3) != 0;
        const BlitLook look = looks[static_cast<std::size_t>(pick(0, 6))];
        // Placements from -4 to 7 on surfaces of 0 to 8 pixels a side cover rectangles that cross
        // an edge or miss the surface entirely; the sizes cover the picture's own (-1), zero and
        // larger than the picture.
        const int x = pick(-4, 7);
        const int y = pick(-4, 7);
        const int width = pick(-1, 9);
        const int height = pick(-1, 9);

        platform::Surface expected(pick(0, 8), pick(0, 8));
        for (int i = 0; i < expected.width() * expected.height(); ++i) {
            expected.data()[i] = colour();
        }
        // The copy is taken after the fill, so both blits start from the same pixels.
        platform::Surface actual = expected;
        ButtonState state;
        state.UseMaskColor = toBool16(masked);

        referenceBlit(expected, masked, x, y, width, height, picture, maskColor, look);
        BlitPicture(actual, state, x, y, width, height, picture, maskColor, look);

        SCOPED_TRACE(testing::Message() << "case " << n);
        ASSERT_EQ(std::vector<platform::Color>(actual.data(),
                                               actual.data() + actual.width() * actual.height()),
                  std::vector<platform::Color>(
                      expected.data(), expected.data() + expected.width() * expected.height()));
    }
}

} // namespace
} // namespace button
