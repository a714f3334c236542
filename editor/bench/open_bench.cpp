// The editor's open action from the dialog's answer to the filled move list (identify, find and
// verify the tables, read the names with one read, decode, list), the fill alone, and one TM
// selection, on the demo ROM with the fake window; and, as the yardstick of the open, the
// per-record loop the editor's fill first was: one open, read and close per move-name record.

#include "editor/form1.h"
#include "editor/testing/bench_folder.h"
#include "editor/testing/fake_editor_view.h"
#include "rom/demo/demo_rom.h"
#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/move_table.h"

#include <benchmark/benchmark.h>

namespace {

using bench::BenchFolder;

const BenchFolder& folder()
{
    static const BenchFolder instance("editor", QUILLANE_SHIPPED_DATA);
    return instance;
}

// Stops the run when the action did not end in the filled list it is meant to measure.
void requireFilled(benchmark::State& state, const editor::testing::FakeEditorView& view)
{
    if (!view.messages().empty() ||
        view.list(editor::EditorList::List2).items.size() != rom::demo::DemoMoveNames().size()) {
        state.SkipWithError("the open did not fill the move list");
    }
}

void BM_OpenAction(benchmark::State& state)
{
    editor::testing::FakeEditorView view(folder().root());
    editor::Session session;
    editor::Form1 form(view, session);
    form.showStartState();
    for (auto _ : state) {
        view.answerDialog(folder().rom());
        form.cmdOpen_Click();
    }
    requireFilled(state, view);
    state.SetItemsProcessed(state.iterations() * std::int64_t(rom::demo::DemoMoveNames().size()));
}
BENCHMARK(BM_OpenAction)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly();

void BM_PerRecordLoop(benchmark::State& state)
{
    const std::filesystem::path rom = folder().rom();
    const rom::demo::DemoRomLayout layout;
    for (auto _ : state) {
        std::vector<std::string> names;
        for (std::int32_t k = 0; k <= rom::kLastRecord; ++k) {
            names.push_back(rom::DecodeGameText(rom::ReadHexBytes(
                rom, layout.nameOffset + k * rom::kRecordLength, rom::kRecordLength)));
        }
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(rom::demo::DemoMoveNames().size()));
}
BENCHMARK(BM_PerRecordLoop)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly();

void BM_FillAction(benchmark::State& state)
{
    editor::testing::FakeEditorView view(folder().root());
    editor::Session session;
    editor::Form1 form(view, session);
    form.showStartState();
    view.answerDialog(folder().rom());
    form.cmdOpen_Click();
    for (auto _ : state) {
        form.cmdAdd_Click();
    }
    requireFilled(state, view);
    state.SetItemsProcessed(state.iterations() * std::int64_t(rom::demo::DemoMoveNames().size()));
}
BENCHMARK(BM_FillAction)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly();

void BM_SelectTm(benchmark::State& state)
{
    editor::testing::FakeEditorView view(folder().root());
    editor::Session session;
    editor::Form1 form(view, session);
    form.showStartState();
    view.answerDialog(folder().rom());
    form.cmdOpen_Click();
    int t = 0;
    for (auto _ : state) {
        view.userSelects(editor::EditorList::List1, t);
        form.List1_Click();
        t = (t + 1) % 50;
    }
    requireFilled(state, view);
}
BENCHMARK(BM_SelectTm)->Unit(benchmark::kMicrosecond)->Repetitions(10)->ReportAggregatesOnly();

} // namespace

BENCHMARK_MAIN();
