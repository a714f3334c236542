#include "button/content/blit_picture.h"

#include "button/model/button_state.h"
#include "platform/surface.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <stdexcept>

namespace button {
namespace {

constexpr int kDarkLimit = 384;
constexpr int kOpaqueAlpha = 128;
constexpr platform::Color kRgbMask = 0xFFFFFF;

std::uint8_t greyOf(platform::Color p)
{
    // Double precision in exactly this order, rounded half to even: white gives 254.
    const double t = std::nearbyint(platform::redOf(p) * 0.3);
    const double g = std::nearbyint((platform::greenOf(p) * 0.59 + t) + platform::blueOf(p) * 0.11);
    return static_cast<std::uint8_t>(g);
}

int blendOf(int picture, int background)
{
    return (2 * picture + background) / 3;
}

// Each look as a rule for one drawn pixel; `out` holds the surface's 24 bits.
struct OwnColours {
    void operator()(platform::Color& out, platform::Color p) const { out = p; }
};

struct Tinted {
    platform::Color tint;
    bool darkOnly;
    void operator()(platform::Color& out, platform::Color p) const
    {
        const int sum = platform::redOf(p) + platform::greenOf(p) + platform::blueOf(p);
        if (!darkOnly || sum <= kDarkLimit) {
            out = tint;
        }
    }
};

struct Greyscale {
    void operator()(platform::Color& out, platform::Color p) const
    {
        const int g = greyOf(p);
        out = platform::rgb(g, g, g);
    }
};

struct Blended {
    void operator()(platform::Color& out, platform::Color p) const
    {
        out = platform::rgb(blendOf(platform::redOf(p), platform::redOf(out)),
                            blendOf(platform::greenOf(p), platform::greenOf(out)),
                            blendOf(platform::blueOf(p), platform::blueOf(out)));
    }
};

// What the composition needs besides the look; pixels are composed straight
// onto the visible part of the target, which is all a 24-bit read-back and
// write-back of the whole rectangle would change.
struct Blit {
    const platform::Surface& surface;
    const platform::Picture& picture;
    platform::Color maskColor;
    bool masked;
    platform::Rect visible;
    int x;
    int y;
};

// Pixels left out still go through the 24-bit round trip.
void keepSpan(platform::Color* out, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i] &= kRgbMask;
    }
}

template <class Rule>
void composeSpan(const Blit& b, platform::Color* out, int n, platform::Color source, Rule rule)
{
    const platform::Color p = source & kRgbMask;
    if (b.masked && b.surface.nearestColor(p) == b.maskColor) {
        keepSpan(out, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        out[i] &= kRgbMask;
        rule(out[i], p);
    }
}

template <class Rule>
void composeRows(const Blit& b, platform::Color* pixels, int stride, Rule rule)
{
    const platform::Picture& pic = b.picture;
    const bool icon = pic.kind == platform::Picture::Kind::Icon;
    const int u0 = b.visible.left - b.x;
    const int u1 = b.visible.right - b.x;
    // Columns [u0, uInside) have a picture pixel, [uInside, u1) have none.
    const int uInside = std::clamp(pic.width, u0, u1);
    for (int py = b.visible.top; py < b.visible.bottom; ++py) {
        const int v = py - b.y;
        platform::Color* out = pixels + static_cast<std::size_t>(py) * stride + b.visible.left;
        if (v >= pic.height) {
            if (icon) {
                composeSpan(b, out, u1 - u0, b.maskColor, rule);
            } else {
                keepSpan(out, u1 - u0);
            }
            continue;
        }
        const std::size_t rowStart = uInside > u0 ? static_cast<std::size_t>(v * pic.width) : 0;
        for (int u = u0; u < uInside; ++u) {
            platform::Color& o = out[u - u0];
            o &= kRgbMask;
            platform::Color p = pic.pixels[rowStart + static_cast<std::size_t>(u)];
            if (icon) {
                const std::size_t i = rowStart + static_cast<std::size_t>(u);
                const bool opaque = i < pic.alpha.size() && pic.alpha[i] >= kOpaqueAlpha;
                p = opaque ? p : b.maskColor;
            }
            p &= kRgbMask;
            if (b.masked && b.surface.nearestColor(p) == b.maskColor) {
                continue;
            }
            rule(o, p);
        }
        platform::Color* rest = out + (uInside - u0);
        if (icon) {
            composeSpan(b, rest, u1 - uInside, b.maskColor, rule);
        } else {
            keepSpan(rest, u1 - uInside);
        }
    }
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
    const platform::Rect visible = target.intersected(surface.bounds());
    if (visible.isEmpty()) {
        return;
    }
    const Blit blit{surface, picture, maskColor, state.UseMaskColor != kFalse, visible, x, y};
    platform::Color* out = surface.data();
    const int stride = surface.width();
    if (look.tint >= 0) {
        composeRows(blit, out, stride,
                    Tinted{static_cast<platform::Color>(look.tint) & kRgbMask, look.darkOnly});
    } else if (look.greyscale) {
        composeRows(blit, out, stride, Greyscale{});
    } else if (look.blend) {
        composeRows(blit, out, stride, Blended{});
    } else {
        composeRows(blit, out, stride, OwnColours{});
    }
}

} // namespace button
