// The open action from the dialog's answer to the filled move list on the real editor window
// (its Qt lists), on the demo ROM; and the same with the window painted afterwards. The window
// is shown on the platform Qt picks (offscreen when none is set).

#include "app/quillane/list_box.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "editor/testing/bench_folder.h"
#include "rom/demo/demo_rom.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <memory>

namespace {

using bench::BenchFolder;

struct Window {
    BenchFolder folder{"window", QUILLANE_SHIPPED_DATA};
    qtui::QtPictureLoader loader;
    quillane::testing::ScriptedDialogs dialogs;
    quillane::Form1Window window{quillane::LoadForm1Data(&loader), dialogs, folder.root()};

    Window()
    {
        window.show();
        QApplication::processEvents();
    }

    void open()
    {
        dialogs.answer(QString::fromStdString(folder.rom().string()));
        window.form().cmdOpen_Click();
    }

    bool filled() const
    {
        return dialogs.messages().empty() &&
               window.list2()->count() == static_cast<int>(rom::demo::DemoMoveNames().size());
    }
};

void BM_OpenActionRealWindow(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.open();
    }
    if (!w.filled()) {
        state.SkipWithError("the open did not fill the move list");
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rom::demo::DemoMoveNames().size()));
}
BENCHMARK(BM_OpenActionRealWindow)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

void BM_OpenActionThenPaint(benchmark::State& state)
{
    Window w;
    for (auto _ : state) {
        w.open();
        w.window.repaint();
    }
    if (!w.filled()) {
        state.SkipWithError("the open did not fill the move list");
    }
}
BENCHMARK(BM_OpenActionThenPaint)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(10)
    ->ReportAggregatesOnly();

} // namespace
