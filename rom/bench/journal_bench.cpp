// The journal of saves' cost, against a yardstick measured in the same run: reading the whole
// file once with read(). Each save checksums the whole ROM (before it and as it leaves it) so
// that the journal knows the ROM by its content, and reading the history checksums it once.
// - the whole-file checksum as a save makes it (the file read in pieces), and the checksum alone;
// - a journalled save of one TM (its entry's two bytes and its item's description pointer, one
//   entry), on 16 MiB and 32 MiB images, and the same as the two entries of one group that
//   journals written before held;
// - reading the history of that ROM (the journal and the whole-file checksum).

#include "rom/crc32.h"
#include "rom/demo/demo_rom.h"
#include "rom/machine_item_text.h"
#include "rom/rom_image.h"
#include "rom/save_history.h"
#include "rom/testing/bench_files.h"

#include <array>
#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// A generated ROM and a journal folder for the whole run, removed at exit.
class DemoFile {
public:
    DemoFile(const std::string& tag, std::int64_t size)
        : m_path(std::filesystem::temp_directory_path() /
                 ("quillane-bench-journal-" + tag + "-" + std::to_string(::getpid())))
    {
        rom::demo::DemoRomLayout layout;
        layout.size = size;
        const std::vector<std::uint8_t> image = rom::demo::BuildDemoRom(layout);
        std::filesystem::create_directories(m_path);
        std::ofstream(rom(), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), std::streamsize(image.size()));
    }
    ~DemoFile() { std::filesystem::remove_all(m_path); }
    std::filesystem::path rom() const { return m_path / "demo.gba"; }
    std::filesystem::path journal() const { return m_path / "journal"; }
    std::filesystem::path data() const { return m_path / "data"; }

private:
    std::filesystem::path m_path;
};

const DemoFile& demo(std::int64_t mebibytes)
{
    static const DemoFile sixteen("16", 16 << 20);
    static const DemoFile thirtyTwo("32", 32 << 20);
    return mebibytes == 16 ? sixteen : thirtyTwo;
}

void BM_ReadWholeFile(benchmark::State& state)
{
    const std::filesystem::path rom = demo(state.range(0)).rom();
    std::vector<std::uint8_t> buffer(std::filesystem::file_size(rom));
    for (auto _ : state) {
        rom::testing::ReadWholeFileOnce(rom, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(buffer.size()));
}
BENCHMARK(BM_ReadWholeFile)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// What each save and each read of the history spends on the whole ROM: the file read in pieces
// and checksummed, against reading it once (the yardstick above); and the checksum alone, of the
// image in memory.
void BM_WholeFileChecksum(benchmark::State& state)
{
    const DemoFile& file = demo(state.range(0));
    rom::OpenOptions options{file.data()};
    options.journalFolder = file.journal();
    const rom::RomImage image = rom::RomImage::Open(file.rom(), options);
    for (auto _ : state) {
        benchmark::DoNotOptimize(image.contentChecksum());
    }
    state.SetBytesProcessed(state.iterations() * image.identity().size);
}
BENCHMARK(BM_WholeFileChecksum)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_Crc32InMemory(benchmark::State& state)
{
    rom::demo::DemoRomLayout layout;
    layout.size = state.range(0) << 20;
    const std::vector<std::uint8_t> image = rom::demo::BuildDemoRom(layout);
    for (auto _ : state) {
        benchmark::DoNotOptimize(rom::Crc32(image));
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(image.size()));
}
BENCHMARK(BM_Crc32InMemory)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// TM26 changed back and forth; the journal is emptied outside the timing, so that each save
// appends to a short one as a user's saves do.
void BM_JournalledSave(benchmark::State& state)
{
    const DemoFile& file = demo(state.range(0));
    rom::OpenOptions options{file.data()};
    options.journalFolder = file.journal();
    rom::RomImage image = rom::RomImage::Open(file.rom(), options);
    std::uint16_t move = 58;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(file.journal());
        move = move == 58 ? 59 : 58;
        state.ResumeTiming();
        benchmark::DoNotOptimize(image.setMachineMove(25, move));
    }
}
BENCHMARK(BM_JournalledSave)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

// The same set (the entry and the item's description pointer) saved as journals written before
// held it: two saves of one group, each checksumming the whole ROM and syncing its own entry.
void BM_JournalledSaveAsTwoEntries(benchmark::State& state)
{
    const DemoFile& file = demo(state.range(0));
    rom::OpenOptions options{file.data()};
    options.journalFolder = file.journal();
    rom::RomImage image = rom::RomImage::Open(file.rom(), options);
    const std::int64_t entry = image.tmTable()->offset + 2 * 25;
    std::uint16_t move = 58;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove_all(file.journal());
        move = move == 58 ? 59 : 58;
        std::string reason;
        const std::optional<rom::ItemTextChange> text = rom::PlanItemText(image, 25, move, reason);
        if (!text) {
            state.SkipWithError(reason.c_str());
            break;
        }
        const std::vector<std::uint8_t> held = image.readTableBytes("the entry", entry, 2);
        state.ResumeTiming();
        const rom::SaveGroup group(image);
        const std::array<rom::ByteChange, 2> entryChanges = {
            rom::ByteChange{0, held[0], std::uint8_t(move)}, rom::ByteChange{1, held[1], 0}};
        image.saveTableBytes("the entry of TM26", entry, held, entryChanges);
        std::vector<rom::ByteChange> pointer;
        for (std::size_t i = 0; i < 4; ++i) {
            if (text->before[i] != text->after[i]) {
                pointer.push_back({std::int64_t(i), text->before[i], text->after[i]});
            }
        }
        image.saveTableBytes("the description pointer of TM26's item", text->pointerAt,
                             text->before, pointer);
    }
}
BENCHMARK(BM_JournalledSaveAsTwoEntries)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

void BM_ReadHistory(benchmark::State& state)
{
    const DemoFile& file = demo(state.range(0));
    rom::OpenOptions options{file.data()};
    options.journalFolder = file.journal();
    rom::RomImage image = rom::RomImage::Open(file.rom(), options);
    image.setMachineMove(25, 57);
    for (auto _ : state) {
        const rom::JournalHistory history = rom::ReadHistory(image);
        if (history.applied.empty()) {
            state.SkipWithError("the history did not find the save");
            break;
        }
    }
}
BENCHMARK(BM_ReadHistory)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
