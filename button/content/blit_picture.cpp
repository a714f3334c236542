#include "button/content/blit_picture.h"

#include "button/model/button_state.h"
#include "platform/surface.h"

#include <cmath>
#include <cstddef>
#include <limits>
#include <optional>
#include <stdexcept>
#include <vector>

namespace button {
namespace {

constexpr int kDarkLimit = 384;
constexpr int kOpaqueAlpha = 128;

// The picture's pixel at (u, v) as this call sees it; empty where the source
// has no pixel at all.
std::optional<platform::Color> sourcePixel(const platform::Picture& picture, int u, int v,
                                           platform::Color maskColor)
{
    const bool inside = u < picture.width && v < picture.height;
    if (picture.kind == platform::Picture::Kind::Icon) {
        if (!inside) {
            return maskColor;
        }
        const std::size_t i = static_cast<std::size_t>(v * picture.width + u);
        const bool opaque = i < picture.alpha.size() && picture.alpha[i] >= kOpaqueAlpha;
        return opaque ? picture.pixel(u, v) : maskColor;
    }
    if (!inside) {
        return std::nullopt;
    }
    return picture.pixel(u, v);
}

std::uint8_t greyOf(platform::Color p)
{
    // Double precision in exactly this order, rounded half to even: white gives 254.
    const double t = std::nearbyint(platform::redOf(p) * 0.3);
    const double g = std::nearbyint((platform::greenOf(p) * 0.59 + t) + platform::blueOf(p) * 0.11);
    return static_cast<std::uint8_t>(g);
}

std::uint8_t blendOf(int picture, int background)
{
    return static_cast<std::uint8_t>((2 * picture + background) / 3);
}

platform::Rgb24 toRgb24(platform::Color c)
{
    return {static_cast<std::uint8_t>(platform::redOf(c)),
            static_cast<std::uint8_t>(platform::greenOf(c)),
            static_cast<std::uint8_t>(platform::blueOf(c))};
}

} // namespace

void BlitPicture(platform::Surface& surface, const ButtonState& state, int x, int y, int width,
                 int height, const platform::Picture& picture, platform::Color maskColor,
                 const BlitLook& look)
{
    if (width == 0 || height == 0) {
        return;
    }
    if (width < 0) {
        width = picture.width;
    }
    if (height < 0) {
        height = picture.height;
    }
    if (width <= 0 || height <= 0) {
        return;
    }
    // Compared as a pixel count: width x height x 3 itself can overflow 64 bits.
    const long long pixels = static_cast<long long>(width) * height;
    if (pixels > std::numeric_limits<std::int32_t>::max() / 3) {
        throw std::overflow_error("picture rectangle too large");
    }
    const long long right = static_cast<long long>(x) + width;
    const long long bottom = static_cast<long long>(y) + height;
    if (right > std::numeric_limits<int>::max() || bottom > std::numeric_limits<int>::max()) {
        throw std::overflow_error("picture rectangle out of range");
    }

    const platform::Rect target{x, y, static_cast<int>(right), static_cast<int>(bottom)};
    std::vector<platform::Rgb24> background = surface.readRgb(target);

    const bool masked = state.UseMaskColor != kFalse;
    const platform::Rgb24 tint = toRgb24(static_cast<platform::Color>(look.tint));

    for (int v = 0; v < height; ++v) {
        for (int u = 0; u < width; ++u) {
            const std::optional<platform::Color> source = sourcePixel(picture, u, v, maskColor);
            if (!source) {
                continue;
            }
            const platform::Color p = *source & 0xFFFFFF;
            if (masked && surface.nearestColor(p) == maskColor) {
                continue;
            }
            platform::Rgb24& b = background[static_cast<std::size_t>(v) * width + u];
            if (look.tint >= 0) {
                const int sum = platform::redOf(p) + platform::greenOf(p) + platform::blueOf(p);
                if (look.darkOnly && sum > kDarkLimit) {
                    continue;
                }
                b = tint;
            } else if (look.greyscale) {
                const std::uint8_t g = greyOf(p);
                b = {g, g, g};
            } else if (look.blend) {
                b = {blendOf(platform::redOf(p), b.red), blendOf(platform::greenOf(p), b.green),
                     blendOf(platform::blueOf(p), b.blue)};
            } else {
                b = toRgb24(p);
            }
        }
    }
    surface.writeRgb(target, background);
}

} // namespace button
