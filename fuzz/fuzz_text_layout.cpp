// The text layout on arbitrary captions, widths and test-font metrics: measures a caption as the
// button's layout does, draws it into the measured rectangle as the caption drawing does, and
// checks that every glyph run and every drawn pixel lies inside the measured rectangle.

#include "fuzz/check.h"
#include "platform/surface.h"
#include "platform/testing/test_font.h"
#include "platform/text_layout.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>

namespace {

constexpr int kMargin = 64;
constexpr platform::Color kInk = 0xFFFFFF;

// The test font, checking that every run it is asked to draw stays inside a rectangle.
class BoundedFont : public platform::TestFont {
public:
    BoundedFont(int advance, int lineHeight, int ascent, const platform::Rect& bounds)
        : TestFont(advance, lineHeight, ascent), m_bounds(bounds)
    {
    }

    void drawRun(platform::Surface& surface, int x, int y, std::string_view run,
                 platform::Color color, const platform::Rect& clip) const override
    {
        FUZZ_CHECK(x >= m_bounds.left && x + advance(run) <= m_bounds.right, "run outside across");
        FUZZ_CHECK(y >= m_bounds.top && y + lineHeight() <= m_bounds.bottom, "run outside down");
        TestFont::drawRun(surface, x, y, run, color, clip);
    }

private:
    const platform::Rect& m_bounds;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    const int advance = input.ConsumeIntegralInRange(1, 10);
    const int lineHeight = input.ConsumeIntegralInRange(1, 16);
    const int ascent = input.ConsumeIntegralInRange(1, lineHeight);
    const int width = input.ConsumeIntegralInRange(-8, 300);
    const bool wordBreak = input.ConsumeBool();
    const bool center = input.ConsumeBool();
    const bool noClip = input.ConsumeBool();
    const std::string caption = input.ConsumeRemainingBytesAsString().substr(0, 48);

    platform::Rect measured{kMargin, kMargin, kMargin + width, kMargin};
    const unsigned breaking = wordBreak ? platform::TextWordBreak : 0u;
    BoundedFont font(advance, lineHeight, ascent, measured);
    const int height =
        platform::drawText(nullptr, font, caption, measured, platform::TextCalcRect | breaking);
    FUZZ_CHECK(height == measured.height(), "the height returned is not the one measured");
    FUZZ_CHECK(measured.left == kMargin && measured.top == kMargin, "the measure moved the text");
    FUZZ_CHECK(measured.width() >= 0 && measured.height() >= 0, "a negative measure");

    platform::Surface surface(measured.right + kMargin, measured.bottom + kMargin, 0);
    surface.setTextColor(kInk);
    platform::Rect box = measured;
    const unsigned format = breaking |
                            (center ? platform::TextCenter | platform::TextVCenter : 0u) |
                            (noClip ? platform::TextNoClip : 0u);
    platform::drawText(&surface, font, caption, box, format);

    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (surface.pixel(x, y) != 0) {
                FUZZ_CHECK(measured.contains(x, y), "a pixel drawn outside the measured rectangle");
            }
        }
    }
    return 0;
}
