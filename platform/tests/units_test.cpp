#include "platform/units.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(Units, ConvertAt96PixelsPerInch)
{
    EXPECT_EQ(convertUnits(1, ScaleUnit::Pixels, ScaleUnit::Twips), 15);
    EXPECT_EQ(convertUnits(2895, ScaleUnit::Twips, ScaleUnit::Pixels), 193);
    EXPECT_EQ(convertUnits(2540, ScaleUnit::Himetric, ScaleUnit::Pixels), 96);
    EXPECT_EQ(convertUnits(-7.5, ScaleUnit::Pixels, ScaleUnit::Pixels), -7.5);
}

// A picture's HIMETRIC size rounds its halves up (12 and 36 pixels are 317.5 and 952.5), where
// the window's pixel sizes round theirs to even.
TEST(Units, HimetricOfPixelsRoundsHalvesAwayFromZero)
{
    EXPECT_EQ(himetricOfPixels(0), 0);
    EXPECT_EQ(himetricOfPixels(3), 79);
    EXPECT_EQ(himetricOfPixels(12), 318);
    EXPECT_EQ(himetricOfPixels(32), 847);
    EXPECT_EQ(himetricOfPixels(36), 953);
}

} // namespace
} // namespace platform
