// Who learns a machine, once the ROM is open: the learners of one machine over all 412 species,
// of all 58 machines, and a species' machines, from the masks read at open. The yardstick in the
// same run is one pread of the compatibility table's 3296 bytes from the page cache; opening the
// tables (profile, checks, the HM move list's search over the whole file) is measured beside it.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/learner_tables.h"
#include "rom/rom_image.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const rom::demo::DemoRomLayout kLayout;

// One generated ROM with a profile of the learner tables' places for the whole run.
class DemoRom {
public:
    DemoRom()
        : m_dir(std::filesystem::temp_directory_path() /
                ("quillane-learners-bench-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_dir / "Data");
        rom::demo::WriteDemoRom(rom(), kLayout);
        const rom::demo::DemoLearnerPlaces places = rom::demo::LearnerPlacesOf(kLayout);
        std::ofstream(m_dir / "Data" / "BPRE.ini")
            << "[Nameoffset]\noffset=" << kLayout.nameOffset
            << "\n[Dataoffset]\noffset=" << kLayout.tmOffset
            << "\n[Compatibility]\noffset=" << places.compatibility
            << "\n[Speciesnames]\noffset=" << places.speciesNames
            << "\n[Battlemoves]\noffset=" << places.battleMoves << "\n";
    }
    ~DemoRom() { std::filesystem::remove_all(m_dir); }
    std::filesystem::path rom() const { return m_dir / "rom.gba"; }
    std::filesystem::path data() const { return m_dir / "Data"; }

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
};

Opened& opened()
{
    static Opened o = [] {
        rom::RomImage image = rom::RomImage::Open(demo().rom(), {demo().data()});
        rom::LearnerTables tables = rom::LearnerTables::Read(image);
        return Opened{std::move(image), std::move(tables)};
    }();
    return o;
}

void BM_ReadCompatibilityBytes(benchmark::State& state)
{
    const int fd = ::open(demo().rom().c_str(), O_RDONLY | O_CLOEXEC);
    std::vector<std::uint8_t> bytes(rom::kSpeciesCount * rom::kCompatibilityRecordBytes);
    const off_t offset = rom::demo::LearnerPlacesOf(kLayout).compatibility;
    for (auto _ : state) {
        benchmark::DoNotOptimize(::pread(fd, bytes.data(), bytes.size(), offset));
        benchmark::ClobberMemory();
    }
    ::close(fd);
}
BENCHMARK(BM_ReadCompatibilityBytes);

void BM_LearnersOfOneMachine(benchmark::State& state)
{
    const rom::CompatibilityTable& table = *opened().tables.compatibility();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.learners(23));
    }
}
BENCHMARK(BM_LearnersOfOneMachine);

void BM_LearnersOfEveryMachine(benchmark::State& state)
{
    const rom::CompatibilityTable& table = *opened().tables.compatibility();
    for (auto _ : state) {
        for (int machine = 0; machine < rom::kMachineCount; ++machine) {
            benchmark::DoNotOptimize(table.learners(machine));
        }
    }
}
BENCHMARK(BM_LearnersOfEveryMachine);

void BM_MachinesOfOneSpecies(benchmark::State& state)
{
    const rom::CompatibilityTable& table = *opened().tables.compatibility();
    for (auto _ : state) {
        benchmark::DoNotOptimize(table.machinesOf(25));
    }
}
BENCHMARK(BM_MachinesOfOneSpecies);

void BM_OpenLearnerTables(benchmark::State& state)
{
    const rom::RomImage& image = opened().image;
    for (auto _ : state) {
        benchmark::DoNotOptimize(rom::LearnerTables::Read(image));
    }
}
BENCHMARK(BM_OpenLearnerTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
