// At a device scale of 2 every style draws what it draws at scale 1, each
// pixel as a 2 x 2 block: the pixel rules stay in pixels whatever the screen.
// (The test font draws with the surface's own calls, so its text is blocks too;
// the Qt font draws sharper text, which qt/tests check.)

#include "button/render/tests/painter_rig.h"

#include <gtest/gtest.h>

#include <string>

namespace button::rendertest {
namespace {

struct Look {
    const char* name;
    std::uint8_t state;
    bool over;
    bool enabled;
    bool focused;
};

constexpr Look kLooks[] = {
    {"Up", StateUp, false, true, false},     {"Down", StateDown, false, true, false},
    {"Hover", StateUp, true, true, false},   {"Disabled", StateUp, false, false, false},
    {"Focused", StateUp, false, true, true},
};

// The first mismatch between `blocks` (scale 2) and `pixels` (scale 1), or "".
std::string firstBlockMismatch(const platform::Surface& pixels, const platform::Surface& blocks)
{
    for (int y = 0; y < blocks.deviceHeight(); ++y) {
        for (int x = 0; x < blocks.deviceWidth(); ++x) {
            const platform::Surface::Pixel want =
                platform::Surface::toPixel(pixels.pixel(x / 2, y / 2));
            if (blocks.data()[y * blocks.deviceWidth() + x] != want) {
                return "device pixel " + std::to_string(x) + "," + std::to_string(y);
            }
        }
    }
    return "";
}

void drawLook(PainterRig& rig, const Look& look, int scale)
{
    rig.host.setDeviceScale(scale);
    rig.button.setPictureNormal(squareIcon(8, 0x2040C0));
    rig.button.setEnabled(look.enabled);
    rig.state().IsOver = toBool16(look.over);
    rig.state().HasFocus = toBool16(look.focused);
    rig.draw(look.state);
}

class StyleAtScaleTwo : public ::testing::TestWithParam<std::tuple<std::int32_t, Look>> {};

TEST_P(StyleAtScaleTwo, DrawsItsPixelsAsBlocks)
{
    const auto [style, look] = GetParam();
    PainterRig one(style, 60, 30);
    PainterRig two(style, 60, 30);
    drawLook(one, look, 1);
    drawLook(two, look, 2);
    ASSERT_EQ(two.host.surface().deviceWidth(), 120);
    EXPECT_EQ(firstBlockMismatch(one.host.surface(), two.host.surface()), "");
}

INSTANTIATE_TEST_SUITE_P(EveryStyle, StyleAtScaleTwo,
                         ::testing::Combine(::testing::Range<std::int32_t>(1, 15),
                                            ::testing::ValuesIn(kLooks)),
                         [](const auto& info) {
                             return "Style" + std::to_string(std::get<0>(info.param)) +
                                    std::get<1>(info.param).name;
                         });

} // namespace
} // namespace button::rendertest
