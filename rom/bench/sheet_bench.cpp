// Export and import of the whole compatibility table of a generated 16 MiB Emerald ROM, from the
// tables read at open: the sheet written as CSV and as JSON, and a written sheet compared back with
// the ROM's and turned into the masks to save (every cell of 411 species, 58 machines and 30
// tutors). The yardstick in the same run is one read of the table as the ROM object reads it (its
// bytes, checked and decoded); report each as a ratio against it. The tutor lookup a window or a
// command makes once per open (the routines read where the version keeps them, both tables read
// and checked) is measured against the same yardstick, and the whole command as quillane-tm runs
// it, open included, beside them.

#include "rom/compatibility_sheet.h"
#include "rom/demo/demo_rom.h"
#include "rom/learn_sheet.h"
#include "rom/learner_tables.h"
#include "rom/rom_image.h"
#include "rom/tutor_tables.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

class DemoRom {
public:
    DemoRom()
        : m_dir(std::filesystem::temp_directory_path() /
                ("quillane-sheet-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir);
        rom::demo::WriteDemoRom(rom(), rom::demo::DemoLayoutOf("BPEE", 0));
    }
    ~DemoRom() { std::filesystem::remove_all(m_dir); }
    std::filesystem::path rom() const { return m_dir / "rom.gba"; }
    // No profile folder: the places come from the game's pointers, as on a retail ROM.
    std::filesystem::path data() const { return m_dir / "no-profiles"; }

private:
    std::filesystem::path m_dir;
};

const DemoRom& demo()
{
    static const DemoRom rom;
    return rom;
}

struct Opened {
    rom::RomImage image;
    rom::LearnerTables tables;
    rom::TutorTables tutors;
};

rom::TutorTables tutorsOf(const rom::RomImage& image)
{
    return rom::TutorTables::Read(image, int(image.moveNameList().size()));
}

Opened& opened()
{
    static Opened o = [] {
        rom::RomImage image = rom::RomImage::Open(demo().rom(), {demo().data()});
        rom::LearnerTables tables = rom::LearnerTables::Read(image);
        rom::TutorTables tutors = tutorsOf(image);
        if (!tutors.usable()) {
            throw rom::RomError("the benchmark's ROM has no tutors: " + tutors.problem());
        }
        return Opened{std::move(image), std::move(tables), std::move(tutors)};
    }();
    return o;
}

rom::LearnSheet wholeSheet()
{
    return rom::CompatibilitySheet(opened().tables, &opened().tutors);
}

void BM_ReadCompatibilityTable(benchmark::State& state)
{
    const rom::RomImage& image = opened().image;
    const std::int64_t offset = image.located().compatibility().place->offset;
    for (auto _ : state) {
        const std::vector<std::uint8_t> bytes =
            image.readTableBytes("the compatibility table", offset,
                                 std::size_t(rom::kSpeciesCount) * rom::kCompatibilityRecordBytes);
        benchmark::DoNotOptimize(rom::CheckCompatibilityBytes(bytes));
        benchmark::DoNotOptimize(rom::CompatibilityTable::Decode(bytes));
    }
}
BENCHMARK(BM_ReadCompatibilityTable);

void BM_ReadTutorTables(benchmark::State& state)
{
    const rom::RomImage& image = opened().image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tutorsOf(image));
    }
}
BENCHMARK(BM_ReadTutorTables);

void BM_ExportCsv(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(rom::WriteLearnSheet(wholeSheet(), rom::SheetFormat::Csv));
    }
}
BENCHMARK(BM_ExportCsv);

void BM_ExportJson(benchmark::State& state)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(rom::WriteLearnSheet(wholeSheet(), rom::SheetFormat::Json));
    }
}
BENCHMARK(BM_ExportJson);

void importOf(benchmark::State& state, rom::SheetFormat format)
{
    const std::string text = rom::WriteLearnSheet(wholeSheet(), format);
    for (auto _ : state) {
        const std::vector<rom::SheetChange> changes = rom::CompareLearnSheet(wholeSheet(), text);
        benchmark::DoNotOptimize(
            rom::MasksWith(*opened().tables.compatibility(), &opened().tutors, changes));
    }
}

void BM_ImportCsv(benchmark::State& state)
{
    importOf(state, rom::SheetFormat::Csv);
}
BENCHMARK(BM_ImportCsv);

void BM_ImportJson(benchmark::State& state)
{
    importOf(state, rom::SheetFormat::Json);
}
BENCHMARK(BM_ImportJson);

// Open, read the tables, export, and compare the export back: the work of an export followed by
// an import of its file, each with its own open.
void BM_ExportThenImportWithOpens(benchmark::State& state)
{
    for (auto _ : state) {
        std::string text;
        for (int pass = 0; pass < 2; ++pass) {
            const rom::RomImage image = rom::RomImage::Open(demo().rom(), {demo().data()});
            const rom::LearnerTables tables = rom::LearnerTables::Read(image);
            const rom::TutorTables tutors = tutorsOf(image);
            const rom::LearnSheet sheet = rom::CompatibilitySheet(tables, &tutors);
            if (pass == 0) {
                text = rom::WriteLearnSheet(sheet, rom::SheetFormat::Csv);
            } else {
                benchmark::DoNotOptimize(rom::CompareLearnSheet(sheet, text));
            }
        }
    }
}
BENCHMARK(BM_ExportThenImportWithOpens)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
