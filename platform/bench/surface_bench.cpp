/*
 * Times the drawing primitives, the building of an elliptical region and the layout of a caption,
 * at the size of one button. Each benchmark makes its surface once, outside the timed loop, and
 * draws over the same pixels on every pass; the region benchmark needs no surface. DoNotOptimize
 * takes the pixel pointer or the region so that the compiler can't drop the work as unused.
 */
#include "platform/region.h"
#include "platform/surface.h"
#include "platform/testing/test_font.h"
#include "platform/text_layout.h"

#include <benchmark/benchmark.h>

namespace {

using platform::Rect;
using platform::Surface;

// The window's Open and Save buttons are 193 x 41 pixels.
constexpr int kW = 193;
constexpr int kH = 41;

void BM_FillRect193x41(benchmark::State& state)
{
    Surface surface(kW, kH);
    platform::Color color = 0;
    for (auto _ : state) {
        // The colour changes on every pass, so each fill writes a value different from the one
        // already there.
        surface.fillRect({0, 0, kW, kH}, ++color);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_FillRect193x41);

// A gradient face: one full-width line per row.
void BM_RowLines41(benchmark::State& state)
{
    Surface surface(kW, kH);
    for (auto _ : state) {
        for (int y = 0; y < kH; ++y) {
            surface.moveTo(0, y);
            // The last row, y = 40, gives 240, so red and green stay within the 0xFF mask of rgb
            // and the gradient never wraps.
            surface.lineTo(kW, y, platform::rgb(y * 6, y * 6, 255));
        }
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_RowLines41);

void BM_Ellipse193x41(benchmark::State& state)
{
    Surface surface(kW, kH);
    for (auto _ : state) {
        surface.ellipse({0, 0, kW, kH}, platform::rgb(64, 64, 64), platform::rgb(192, 192, 192));
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_Ellipse193x41);

void BM_FocusRect(benchmark::State& state)
{
    Surface surface(kW, kH);
    for (auto _ : state) {
        surface.drawFocusRect({4, 4, 189, 37});
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_FocusRect);

// Built on every resize of an oval button.
void BM_OvalShapeRegion193x41(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::Region::fromEllipse({0, 0, kW, kH}));
    }
}
BENCHMARK(BM_OvalShapeRegion193x41);

void BM_CaptionTestFont(benchmark::State& state)
{
    const platform::TestFont font;
    Surface surface(kW, kH);
    for (auto _ : state) {
        // Made anew on each pass because the measuring call below rewrites it, and the drawing
        // call then uses the measured rectangle.
        Rect rect{33, 1, 191, 39};
        platform::drawText(nullptr, font, "&Open", rect,
                           platform::TextCalcRect | platform::TextWordBreak);
        platform::drawText(&surface, font, "&Open", rect,
                           platform::TextWordBreak | platform::TextCenter | platform::TextVCenter);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_CaptionTestFont);

} // namespace
