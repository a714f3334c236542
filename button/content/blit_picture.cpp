#include "button/content/blit_picture.h"

#include "button/model/button_state.h"
#include "platform/surface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <type_traits>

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

using Pixel = platform::Surface::Pixel;
using platform::Surface;
constexpr Pixel kOpaque = Surface::toPixel(0);

// Each look as a rule for one drawn pixel of colour `p`; `out` holds the
// surface's pixel, its 24 bits opaque.
struct OwnColours {
    void operator()(Pixel& out, platform::Color p) const { out = Surface::toPixel(p); }
};

struct Tinted {
    Pixel tint;
    bool darkOnly;
    void operator()(Pixel& out, platform::Color p) const
    {
        const int sum = platform::redOf(p) + platform::greenOf(p) + platform::blueOf(p);
        if (!darkOnly || sum <= kDarkLimit) {
            out = tint;
        }
    }
};

struct Greyscale {
    void operator()(Pixel& out, platform::Color p) const
    {
        out = kOpaque | (Pixel{greyOf(p)} * 0x010101u);
    }
};

struct Blended {
    void operator()(Pixel& out, platform::Color p) const
    {
        const platform::Color o = Surface::toColor(out);
        out = Surface::toPixel(platform::rgb(blendOf(platform::redOf(p), platform::redOf(o)),
                                             blendOf(platform::greenOf(p), platform::greenOf(o)),
                                             blendOf(platform::blueOf(p), platform::blueOf(o))));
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

// Pixels left out still go through the 24-bit round trip, which leaves them opaque.
void keepSpan(Pixel* out, int n)
{
    for (int i = 0; i < n; ++i) {
        out[i] |= kOpaque;
    }
}

template <class Rule>
void compose(Pixel& out, platform::Color p, Rule rule)
{
    out |= kOpaque;
    rule(out, p);
}

template <class Rule>
void composeSpan(const Blit& b, Pixel* out, int n, platform::Color source, Rule rule)
{
    const platform::Color p = source & kRgbMask;
    if (b.masked && b.surface.nearestColor(p) == b.maskColor) {
        keepSpan(out, n);
        return;
    }
    for (int i = 0; i < n; ++i) {
        compose(out[i], p, rule);
    }
}

// Columns [u0, u1) of one picture row onto one device row `out`, each column
// on `scale` device pixels. Every pixel is composed and then kept or dropped,
// and an icon's test is made once a row, so the loop has no branches and
// compiles to vector code.
template <bool Icon, int Scale, class Rule>
void composeInsideAt(const Blit& b, Pixel* out, std::size_t rowStart, int u0, int u1,
                     bool alphaComplete, Rule rule)
{
    const platform::Picture& pic = b.picture;
    const platform::Color* row = pic.pixels.data() + rowStart;
    const std::uint8_t* alpha = pic.alpha.data() + (alphaComplete ? rowStart : 0);
    // Held apart from the blit: the stores to the surface could otherwise be its fields, read
    // again at every pixel.
    const bool masked = b.masked;
    const platform::Color maskColor = b.maskColor;
    const platform::Surface& surface = b.surface;
    const auto composed = [&](Pixel target, platform::Color p) {
        p &= kRgbMask;
        const bool dropped = masked && surface.nearestColor(p) == maskColor;
        const Pixel kept = target | kOpaque;
        Pixel drawn = kept;
        rule(drawn, p);
        return dropped ? kept : drawn;
    };
    int start = u0;
    if constexpr (!Icon && Scale == 1 && std::is_same_v<Rule, OwnColours>) {
        // The pictures of buttons at rest: four pixels at a time in vector registers, the
        // same steps as `composed`.
        using Pixels4 = std::uint32_t __attribute__((vector_size(16)));
        const Pixels4 dropping = masked ? ~Pixels4{} : Pixels4{};
        for (; start + 4 <= u1; start += 4) {
            Pixel* block = out + (start - u0);
            Pixels4 p;
            Pixels4 target;
            std::memcpy(&p, row + start, sizeof p);
            std::memcpy(&target, block, sizeof target);
            p &= kRgbMask;
            const Pixels4 kept = target | kOpaque;
            const Pixels4 drawn =
                kOpaque | ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
            const Pixels4 dropped = reinterpret_cast<Pixels4>(p == maskColor) & dropping;
            const Pixels4 composedBlock = (kept & dropped) | (drawn & ~dropped);
            std::memcpy(block, &composedBlock, sizeof composedBlock);
        }
    }
    if constexpr (!Icon && Scale == 1) {
        // Blocks of a fixed length, each read whole before it is written, compile to vector
        // code; the columns left over go one by one below.
        constexpr int kBlock = 8;
        for (; start + kBlock <= u1; start += kBlock) {
            Pixel* block = out + (start - u0);
            std::array<platform::Color, kBlock> source{};
            std::array<Pixel, kBlock> target{};
            for (int k = 0; k < kBlock; ++k) {
                source[k] = row[start + k];
                target[k] = block[k];
            }
            for (int k = 0; k < kBlock; ++k) {
                block[k] = composed(target[k], source[k]);
            }
        }
    }
    for (int u = start; u < u1; ++u) {
        platform::Color p = row[u];
        if constexpr (Icon) {
            const bool opaque = alphaComplete
                                    ? alpha[u] >= kOpaqueAlpha
                                    : rowStart + static_cast<std::size_t>(u) < pic.alpha.size() &&
                                          pic.alpha[rowStart + u] >= kOpaqueAlpha;
            p = opaque ? p : maskColor;
        }
        Pixel* block = out + static_cast<std::ptrdiff_t>(u - u0) * Scale;
        for (int k = 0; k < Scale; ++k) {
            block[k] = composed(block[k], p);
        }
    }
}

// The scale as a constant where it is 1, 2 or 3, so that the block loop unrolls.
template <bool Icon, class Rule>
void composeInside(const Blit& b, Pixel* out, std::size_t rowStart, int u0, int u1,
                   bool alphaComplete, int scale, Rule rule)
{
    switch (scale) {
    case 1:
        composeInsideAt<Icon, 1>(b, out, rowStart, u0, u1, alphaComplete, rule);
        break;
    case 2:
        composeInsideAt<Icon, 2>(b, out, rowStart, u0, u1, alphaComplete, rule);
        break;
    case 3:
        composeInsideAt<Icon, 3>(b, out, rowStart, u0, u1, alphaComplete, rule);
        break;
    default:
        for (int u = u0; u < u1; ++u) {
            for (int k = 0; k < scale; ++k) {
                composeInsideAt<Icon, 1>(b, out + static_cast<std::ptrdiff_t>(u - u0) * scale + k,
                                         rowStart, u, u + 1, alphaComplete, rule);
            }
        }
        break;
    }
}

template <class Rule>
void composeRows(const Blit& b, Pixel* pixels, int stride, int scale, Rule rule)
{
    const platform::Picture& pic = b.picture;
    const bool icon = pic.kind == platform::Picture::Kind::Icon;
    const int u0 = b.visible.left - b.x;
    const int u1 = b.visible.right - b.x;
    // Columns [u0, uInside) have a picture pixel, [uInside, u1) have none.
    const int uInside = std::clamp(pic.width, u0, u1);
    const bool alphaComplete = pic.alpha.size() >= pic.pixels.size();
    // One pass per device row; each picture row covers `scale` of them.
    for (int deviceY = b.visible.top * scale; deviceY < b.visible.bottom * scale; ++deviceY) {
        const int v = deviceY / scale - b.y;
        Pixel* out = pixels + static_cast<std::size_t>(deviceY) * stride +
                     static_cast<std::size_t>(b.visible.left) * scale;
        if (v >= pic.height) {
            if (icon) {
                composeSpan(b, out, (u1 - u0) * scale, b.maskColor, rule);
            } else {
                keepSpan(out, (u1 - u0) * scale);
            }
            continue;
        }
        const std::size_t rowStart = uInside > u0 ? static_cast<std::size_t>(v * pic.width) : 0;
        if (icon) {
            composeInside<true>(b, out, rowStart, u0, uInside, alphaComplete, scale, rule);
        } else {
            composeInside<false>(b, out, rowStart, u0, uInside, alphaComplete, scale, rule);
        }
        Pixel* rest = out + (uInside - u0) * scale;
        if (icon) {
            composeSpan(b, rest, (u1 - uInside) * scale, b.maskColor, rule);
        } else {
            keepSpan(rest, (u1 - uInside) * scale);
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
    const platform::Rect visible = target.intersected(surface.clip());
    if (visible.isEmpty()) {
        return;
    }
    const Blit blit{surface, picture, maskColor, state.UseMaskColor != kFalse, visible, x, y};
    Pixel* out = surface.data();
    const int stride = surface.deviceWidth();
    const int scale = surface.scale();
    if (look.tint >= 0) {
        composeRows(blit, out, stride, scale,
                    Tinted{Surface::toPixel(static_cast<platform::Color>(look.tint) & kRgbMask),
                           look.darkOnly});
    } else if (look.greyscale) {
        composeRows(blit, out, stride, scale, Greyscale{});
    } else if (look.blend) {
        composeRows(blit, out, stride, scale, Blended{});
    } else {
        composeRows(blit, out, stride, scale, OwnColours{});
    }
}

} // namespace button
