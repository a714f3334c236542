// The Learners grid of 411 species from the menu's call to its first painted frame, and one
// species toggled and repainted, on the demo ROM. The yardstick in the same run is the main
// window's open action with its paint (the open a user already waits for). Shown on the
// platform Qt picks (offscreen when none is set; run under xvfb-run for a real X server).

#include "app/quillane/learners_window.h"
#include "app/quillane/list_box.h"
#include "app/quillane/program.h"
#include "app/quillane/tests/scripted_dialogs.h"
#include "editor/testing/bench_folder.h"
#include "rom/learner_tables.h"

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QWindow>
#include <benchmark/benchmark.h>

namespace {

// Shows the window and runs events until the platform has exposed it, so that a paint paints.
void showExposed(QWidget& window)
{
    window.show();
    while (window.windowHandle() == nullptr || !window.windowHandle()->isExposed()) {
        QApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    }
}

// Paints the widget now, into its window, and counts the paint.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

struct Opened {
    bench::BenchFolder folder{"learners", QUILLANE_SHIPPED_DATA};
    qtui::QtPictureLoader loader;
    quillane::testing::ScriptedDialogs dialogs;
    quillane::Form1Window window{quillane::LoadForm1Data(&loader), dialogs, folder.root()};

    Opened()
    {
        showExposed(window);
        window.openRom(QString::fromStdString(folder.rom().string()));
        // The learner tables are read once, as the first window to need them reads them.
        window.session().learnerTables();
        QApplication::processEvents();
    }
};

void BM_MainWindowOpenThenPaint(benchmark::State& state)
{
    Opened o;
    for (auto _ : state) {
        o.window.openRom(QString::fromStdString(o.folder.rom().string()));
        o.window.repaint();
    }
}
BENCHMARK(BM_MainWindowOpenThenPaint)->Unit(benchmark::kMillisecond);

void BM_LearnersGridFirstPaint(benchmark::State& state)
{
    Opened o;
    for (auto _ : state) {
        quillane::LearnersWindow grid(o.window.session(), 23, o.dialogs);
        PaintCounter counter;
        grid.grid()->viewport()->installEventFilter(&counter);
        showExposed(grid);
        grid.repaint();
        if (counter.paints == 0) {
            state.SkipWithError("the grid was not painted");
        }
    }
}
BENCHMARK(BM_LearnersGridFirstPaint)->Unit(benchmark::kMillisecond);

void BM_LearnersGridToggleOne(benchmark::State& state)
{
    Opened o;
    quillane::LearnersWindow grid(o.window.session(), 23, o.dialogs);
    showExposed(grid);
    grid.repaint();
    PaintCounter counter;
    grid.grid()->viewport()->installEventFilter(&counter);
    QAbstractItemModel& model = *grid.grid()->model();
    const QModelIndex pikachu = model.index(24, 0);
    for (auto _ : state) {
        const bool checked = model.data(pikachu, Qt::CheckStateRole) == Qt::Checked;
        model.setData(pikachu, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
        grid.grid()->viewport()->repaint();
    }
    if (counter.paints < state.iterations()) {
        state.SkipWithError("a toggle was not painted");
    }
}
BENCHMARK(BM_LearnersGridToggleOne)->Unit(benchmark::kMillisecond);

} // namespace
