// Tests that BlitPicture refuses rectangles too large for 32-bit arithmetic without overflowing on
// the way, and leaves the surface as it was.
#include "button/content/blit_picture.h"
#include "button/model/button_state.h"
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <stdexcept>

namespace button {
namespace {

struct HugeRectangle {
    const char* name;
    int x;
    int y;
    int width;
    int height;
};

constexpr std::array kHugeRectangles = {
    // width x height x 3 needs more than 64 bits.
    HugeRectangle{"both_sides_at_the_int_limit", 0, 0, INT_MAX, INT_MAX},
    HugeRectangle{"just_past_the_32_bit_byte_count", 0, 0, 715827883, 1},
    HugeRectangle{"right_edge_past_the_int_limit", INT_MAX - 1, 0, 2, 1},
    HugeRectangle{"bottom_edge_past_the_int_limit", 0, INT_MAX, 1, 1},
};

class HugeRectangleTest : public ::testing::TestWithParam<HugeRectangle> {};

TEST_P(HugeRectangleTest, IsRefusedAndDrawsNothing)
{
    const HugeRectangle& row = GetParam();
    platform::Picture picture;
    picture.width = 1;
    picture.height = 1;
    picture.pixels = {0x0000FF};
    platform::Surface surface(2, 2, 0x112233);
    ButtonState state;
    EXPECT_THROW(BlitPicture(surface, state, row.x, row.y, row.width, row.height, picture, 0xC0C0C0,
                             BlitLook{}),
                 std::overflow_error);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(surface.pixel(x, y), 0x112233u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(BadInput, HugeRectangleTest, ::testing::ValuesIn(kHugeRectangles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace button
