// BlitPicture with arbitrary pictures, sizes, offsets, masks and looks. Checks that nothing outside
// the picture's rectangle on the surface changes, that a size too large for 32-bit arithmetic is
// refused before anything is drawn, and that the plain look copies a bitmap's pixels exactly.

#include "button/content/blit_picture.h"
#include "button/model/button_state.h"
#include "fuzz/check.h"
#include "platform/surface.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <limits>
#include <stdexcept>

namespace {

// Sizes whose scratch buffers stay small; larger ones only matter for the overflow refusal.
constexpr long long kLargestDrawn = 256 * 256;

// Half the sizes fall in -2..80, where pixels are really drawn; the others are any int, to reach
// the overflow refusal. Negative sizes are wanted too, as they select the picture's own size.
int consumeSize(FuzzedDataProvider& input)
{
    return input.ConsumeBool() ? input.ConsumeIntegralInRange(-2, 80)
                               : input.ConsumeIntegral<int>();
}

// A choice byte of 0 to 3 takes a palette entry, so the mask colour turns up far more often than
// chance would allow. Any other byte gives 32 arbitrary bits, including the top eight that lie
// outside the colour.
platform::Color consumeColor(FuzzedDataProvider& input, const platform::Color (&palette)[4])
{
    const std::uint8_t choice = input.ConsumeIntegral<std::uint8_t>();
    return choice < 4 ? palette[choice] : input.ConsumeIntegral<std::uint32_t>();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const platform::Color mask = input.ConsumeIntegral<std::uint32_t>() & 0xFFFFFF;
    // mask ^ 1 differs from the mask in the lowest bit only, which exercises the comparison with a
    // near miss.
    const platform::Color palette[4] = {mask, mask ^ 1, 0, 0xFFFFFF};

    platform::Surface surface(input.ConsumeIntegralInRange(0, 48),
                              input.ConsumeIntegralInRange(0, 48), 0x808080);
    // Every third row gets its own colour and the rest stay 0x808080, so that a stray write is
    // less likely to match what was there.
    for (int y = 0; y < surface.height(); y += 3) {
        surface.fillRect({0, y, surface.width(), y + 1}, consumeColor(input, palette));
    }

    platform::Picture picture;
    picture.kind =
        input.ConsumeBool() ? platform::Picture::Kind::Icon : platform::Picture::Kind::Bitmap;
    picture.width = input.ConsumeIntegralInRange(0, 40);
    picture.height = input.ConsumeIntegralInRange(0, 40);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        picture.pixels.push_back(consumeColor(input, palette));
    }
    // Icons may carry fewer alpha values than pixels; the missing ones count as transparent.
    const std::size_t alphaCount =
        input.ConsumeIntegralInRange<std::size_t>(0, picture.pixels.size() + 2);
    for (std::size_t i = 0; i < alphaCount; ++i) {
        picture.alpha.push_back(input.ConsumeIntegral<std::uint8_t>());
    }

    button::ButtonState state;
    state.UseMaskColor = input.ConsumeBool() ? button::kTrue : button::kFalse;
    button::BlitLook look;
    // The arbitrary tint may be negative as well, which the check for the plain look below treats
    // like -1.
    look.tint = input.ConsumeBool() ? -1 : input.ConsumeIntegral<std::int32_t>();
    look.darkOnly = input.ConsumeBool();
    look.greyscale = input.ConsumeBool();
    look.blend = input.ConsumeBool();
    const int x =
        input.ConsumeBool() ? input.ConsumeIntegralInRange(-50, 60) : input.ConsumeIntegral<int>();
    const int y =
        input.ConsumeBool() ? input.ConsumeIntegralInRange(-50, 60) : input.ConsumeIntegral<int>();
    const int width = consumeSize(input);
    const int height = consumeSize(input);

    // A negative size stands for the picture's own; zero stays zero and gives an empty rectangle,
    // which never counts as overflowing.
    const int w = width < 0 ? picture.width : width;
    const int h = height < 0 ? picture.height : height;
    // Widened before multiplying, since two ints can exceed 32 bits.
    const long long area = static_cast<long long>(w) * h;
    // The area limit is 2147483647 / 3 = 715827882, so 30000 x 30000 = 900000000 must be refused.
    // The far edges must fit an int too: x = 2147483600 with w = 80 ends 33 past the maximum.
    const bool overflows = w > 0 && h > 0 &&
                           (area > std::numeric_limits<std::int32_t>::max() / 3 ||
                            static_cast<long long>(x) + w > std::numeric_limits<int>::max() ||
                            static_cast<long long>(y) + h > std::numeric_limits<int>::max());
    // Only large rectangles that would really be drawn are skipped, such as 300 x 300 = 90000
    // pixels. Overflowing ones go on, because they must be refused before any drawing.
    if (!overflows && area > kLargestDrawn) {
        return 0;
    }

    const platform::Surface before = surface;
    try {
        button::BlitPicture(surface, state, x, y, width, height, picture, mask, look);
        // A failed check aborts and does not throw, so the handler below cannot swallow it. An
        // exception of another type leaves the function and ends the run.
        FUZZ_CHECK(!overflows, "an overflowing rectangle was drawn");
    } catch (const std::overflow_error&) {
        FUZZ_CHECK(overflows, "a rectangle in range was refused");
    }

    const bool plain = look.tint < 0 && !look.greyscale && !look.blend &&
                       state.UseMaskColor == button::kFalse &&
                       picture.kind == platform::Picture::Kind::Bitmap;
    for (int py = 0; py < surface.height(); ++py) {
        for (int px = 0; px < surface.width(); ++px) {
            // Position within the rectangle: with x = -5, surface column 0 is u = 5. The
            // subtraction is done in 64 bits because x may be near the limits of int.
            const long long u = static_cast<long long>(px) - x;
            const long long v = static_cast<long long>(py) - y;
            // After a refusal no pixel counts as inside, so the whole surface must equal its copy.
            const bool inside = !overflows && w > 0 && h > 0 && u >= 0 && u < w && v >= 0 && v < h;
            if (!inside) {
                FUZZ_CHECK(surface.pixel(px, py) == before.pixel(px, py),
                           "a pixel outside the picture's rectangle changed");
            } else if (plain && u < picture.width && v < picture.height) {
                // The top eight bits of a picture's colour may be set, so only the low 24 are
                // compared. Parts of the rectangle beyond the picture's own size are left
                // unchecked.
                FUZZ_CHECK(surface.pixel(px, py) == (picture.pixel(int(u), int(v)) & 0xFFFFFF),
                           "the plain look did not copy a pixel");
            }
        }
    }
    return 0;
}
