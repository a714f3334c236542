// A full Redraw of each style at the editor buttons' size: 193 x 41, caption
// "Save", a 32 x 32 icon left of it, the test font.
#include "button/model/facet_button.h"
#include "button/render/facet_painter.h"
#include "button/testing/fake_button_host.h"
#include "button/testing/sample_icon.h"

#include <benchmark/benchmark.h>

namespace {

// The fake host without its call log, which would otherwise dominate the
// figures and grow without bound over the iterations.
class QuietHost : public button::FakeButtonHost {
public:
    button::DrawContext drawContext() override { return {surface(), m_font}; }
    void clear() override { surface().clear(0); }
    bool ambientDisplayAsDefault() override { return false; }

private:
    platform::TestFont m_font{6, 13, 10};
};

struct Rig {
    explicit Rig(std::int32_t style) : button(host)
    {
        host.setClientSize(193, 41);
        button.setPainter(&painter);
        button.InitProperties();
        button.Resize();
        button.setColorScheme(button::SchemeClassic);
        button.setCaption("Save");
        button.setPictureNormal(button::sampleIcon());
        button.setPicturePosition(button::PicLeftOfCaption);
        button.setButtonType(style);
        button.Show();
    }

    QuietHost host;
    button::FacetPainter painter;
    button::FacetButton button;
};

void redraw(benchmark::State& state, std::uint8_t redrawState, bool over)
{
    Rig rig(static_cast<std::int32_t>(state.range(0)));
    rig.button.state().IsOver = button::toBool16(over);
    for (auto _ : state) {
        rig.button.Redraw(redrawState, true);
        benchmark::DoNotOptimize(rig.host.surface().data());
    }
}

void BM_RedrawUp(benchmark::State& state)
{
    redraw(state, button::StateUp, false);
}

void BM_RedrawHover(benchmark::State& state)
{
    redraw(state, button::StateUp, true);
}

void BM_RedrawDown(benchmark::State& state)
{
    redraw(state, button::StateDown, true);
}

BENCHMARK(BM_RedrawUp)->DenseRange(1, 14);
BENCHMARK(BM_RedrawHover)->DenseRange(1, 14);
BENCHMARK(BM_RedrawDown)->DenseRange(1, 14);

} // namespace

BENCHMARK_MAIN();
