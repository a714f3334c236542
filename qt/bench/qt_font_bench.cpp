/*
 * Times drawing a short caption, measuring it and making its font. Drawing and measuring share one
 * font description and one placement routine: the draw benchmark places the caption once before
 * its loop, the measure benchmark does it in each pass.
 */
#include "qt/qt_font.h"

#include "platform/surface.h"
#include "platform/text_layout.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

namespace {

using platform::Rect;

constexpr unsigned kCaption =
    platform::TextWordBreak | platform::TextCenter | platform::TextVCenter;

qtui::FontSpec buttonFont()
{
    qtui::FontSpec fontSpec;
    fontSpec.face = "MS Sans Serif";
    fontSpec.sizePoints = 8.25;
    return fontSpec;
}

// The caption of the Open button at the place the layout gives it.
Rect openCaptionRect(const qtui::QtFont& font)
{
    Rect rect{33, 1, 191, 39};
    platform::drawText(nullptr, font, "&Open", rect,
                       platform::TextCalcRect | platform::TextWordBreak);
    // Measuring leaves left at 33 and top at 1, so a right of 63 and a bottom of 15 shift the rect
    // by 65 and 13, to 98..128 across.
    return rect.translated((193 - rect.right) / 2, (41 - rect.bottom) / 2);
}

void BM_QtCaptionDraw(benchmark::State& state)
{
    const qtui::QtFont font(buttonFont());
    platform::Surface surface(193, 41, platform::rgb(212, 208, 200));
    const Rect place = openCaptionRect(font);
    for (auto _ : state) {
        // A fresh copy for each pass, since drawText takes the rect by non-const reference.
        Rect rect = place;
        platform::drawText(&surface, font, "&Open", rect, kCaption);
        benchmark::DoNotOptimize(surface.data());
    }
}
BENCHMARK(BM_QtCaptionDraw);

void BM_QtCaptionMeasure(benchmark::State& state)
{
    const qtui::QtFont font(buttonFont());
    for (auto _ : state) {
        benchmark::DoNotOptimize(openCaptionRect(font));
    }
}
BENCHMARK(BM_QtCaptionMeasure);

void BM_QtFontCreate(benchmark::State& state)
{
    for (auto _ : state) {
        const qtui::QtFont font(buttonFont());
        benchmark::DoNotOptimize(font.lineHeight());
    }
}
BENCHMARK(BM_QtFontCreate);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Must come before the QGuiApplication, which picks its platform when constructed; a
        // platform already set is kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
