// Tests the gradient step of styles 3 and 14 and the rows it gives.
#include "button/render/gradient_styles.h"
#include "button/render/tests/painter_rig.h"

#include <gtest/gtest.h>

#include <array>

namespace button::rendertest {
namespace {

constexpr RgbColor kFrame = 0x733C00;
const RgbColor kBase = shifted(kBrightFace, -32, true); // style 3 pushed

RgbColor bright(int amount)
{
    return shifted(kBrightFace, amount, true);
}
RgbColor base(int amount)
{
    return shifted(kBase, amount, true);
}

void drawUp(PainterRig& rig)
{
    rig.state().IsOver = kFalse;
    rig.state().HasFocus = kFalse;
    rig.draw(StateUp);
}

TEST(GradientAmount, SinglePrecisionStepDecidesTheHalves)
{
    struct Case {
        int depth;
        int height;
        int row;
        int amount;
    };
    const std::array<Case, 13> cases{{
        {25, 30, 1, -1},
        {25, 30, 2, -2},
        {25, 30, 3, -2}, // a double step would give -3
        {25, 30, 9, -7}, // and -8 here
        {25, 41, 1, -1},
        {25, 41, 2, -1},
        {25, 41, 3, -2},
        {25, 41, 4, -2},
        {25, 41, 5, -3},
        {25, 41, 39, -24},
        {25, 41, 40, -24},
        {25, 25, 1, -1},
        {25, 25, 25, -25},
    }};
    for (const Case& c : cases) {
        EXPECT_EQ(GradientAmount(c.depth, c.height, c.row), c.amount)
            << "D " << c.depth << ", H " << c.height << ", i " << c.row;
    }
}

TEST(RoundedGradient, RowsOfTheEditorButtonsUpGradient)
{
    PainterRig rig(StyleRoundedGradient, 193, 41);
    drawUp(rig);
    // Column 10 is left of the picture and the caption; rows 3 to 5 lie inside the edges.
    EXPECT_EQ(rig.pixel(10, 3), bright(-2));
    EXPECT_EQ(rig.pixel(10, 4), bright(-2));
    EXPECT_EQ(rig.pixel(10, 5), bright(-3));
    EXPECT_EQ(rig.pixel(10, 37), bright(-23));
}

TEST(RoundedGradient, PushedRowsRiseTowardsTheBottom)
{
    PainterRig rig(StyleRoundedGradient, 60, 25);
    rig.draw(StateDown);
    // Row r is line i = H - r; rows 0 and H-1 lie under the frame.
    EXPECT_EQ(rig.pixel(5, 21), base(-4));
    EXPECT_EQ(rig.pixel(5, 3), base(-22));
    EXPECT_EQ(rig.pixel(5, 24), kFrame);
}

TEST(RoundedGradient, SoftBevelHalvesEveryShift)
{
    PainterRig rig(StyleRoundedGradient);
    rig.button.setSoftBevel(true);
    drawUp(rig);
    const RgbColor soft = rig.state().BrightFaceColor;
    EXPECT_EQ(soft, ShiftColor(kFace, 48, true, true));
    EXPECT_EQ(rig.pixel(5, -2), ShiftColor(soft, -48, true, true));
    EXPECT_EQ(rig.pixel(5, 9), ShiftColor(soft, -7, true, true));
}

// Many buttons whose gradients differ take turns; each one's rows stay its own.
TEST(RoundedGradient, ButtonsOfManyGradientsKeepTheirOwnRows)
{
    PainterRig first(StyleRoundedGradient, 60, 30);
    drawUp(first);
    const RgbColor row9 = first.pixel(5, 9);
    ASSERT_EQ(row9, bright(GradientAmount(25, 30, 9)));
    for (int height = 20; height < 40; ++height) {
        PainterRig other(StyleRoundedGradient, 60, height);
        other.draw(StateDown);
        drawUp(other);
        EXPECT_EQ(other.pixel(5, 9), bright(GradientAmount(25, height, 9))) << height;
    }
    drawUp(first);
    EXPECT_EQ(first.pixel(5, 9), row9);
}

} // namespace
} // namespace button::rendertest
