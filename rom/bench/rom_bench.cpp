// The ROM core's speed, each against a yardstick measured in the same run:
// - identify and locate on a 32 MiB ROM that no profile, known pointer slot or routine of the
//   game describes (the file searched for every signature, then every table found by the scan
//   and the search for what the HM move list holds), against reading the whole file once with
//   read(); at most 2x: BM_LocateByScanAgainstRead takes turns with the read and gives the
//   ratio;
// - the same with known pointer slots (a profile giving only the battle moves, which have no
//   slot) and with a full profile: the header, a few slots and the tables read, no scan;
// - the game's code without any profile (under a millisecond, as with a profile);
// - an image with the known slots but none of the game's routines, where the battle moves alone
//   need a scan, which the open leaves for when they are first needed: the scan made then, on
//   its own and with the open (which searches the file for the routines), against reading that
//   16 MiB file once;
// - listing the 354 move names the way the editor first did (one open and close per record, then
//   decoding) against the floor set by the system: 354 times open, a 13-byte pread and close.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/move_table.h"
#include "rom/rom_image.h"
#include "rom/testing/bench_files.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

using rom::testing::BenchFile;
using rom::testing::ReadWholeFileOnce;

const rom::demo::DemoRomLayout kLayout;

const std::filesystem::path& demoRom()
{
    static const BenchFile file("fire", rom::demo::BuildDemoRom(kLayout));
    return file.path();
}

// French Ruby: no profile ships for it and no pointer slot of it is known, so a scan finds all
// five tables. The free space holds random bytes rather than 0xFF, so that about one word in 128
// looks like a pointer into the cartridge, as a real image's code and data do.
const std::filesystem::path& scannedRom()
{
    static const BenchFile file("scan", [] {
        rom::demo::DemoRomLayout layout = rom::demo::DemoLayoutOf("AXVF", 0);
        layout.size = 32 * 1024 * 1024;
        std::vector<std::uint8_t> image = rom::demo::BuildDemoRom(layout);
        std::mt19937 random(7);
        for (std::size_t i = 0x420; i + 4 <= image.size(); i += 4) {
            if (image[i] == 0xFF && image[i + 1] == 0xFF && image[i + 2] == 0xFF &&
                image[i + 3] == 0xFF) {
                const std::uint32_t word = random();
                for (int b = 0; b < 4; ++b) {
                    image[i + std::size_t(b)] = std::uint8_t(word >> (8 * b));
                }
            }
        }
        return image;
    }());
    return file.path();
}

// FireRed with its pointer slots but none of its routines: the battle moves, which no slot
// names, wait for a scan.
const std::filesystem::path& slotsOnlyRom()
{
    static const BenchFile file("slots", [] {
        rom::demo::DemoRomLayout layout = kLayout;
        layout.routines = false;
        return rom::demo::BuildDemoRom(layout);
    }());
    return file.path();
}

// A profile folder whose FireRed profile gives only the battle moves' place.
const std::filesystem::path& battleMovesOnlyFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("quillane-bench-battle-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        std::ofstream(path / "BPRE.ini")
            << "[Battlemoves]\noffset=" << rom::demo::LearnerPlacesOf(kLayout).battleMoves << "\n";
        return path;
    }();
    return folder;
}

const std::filesystem::path& emptyFolder()
{
    static const std::filesystem::path folder = [] {
        const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                           ("quillane-bench-none-" + std::to_string(::getpid()));
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

// The processor time of the whole process, every thread, so far.
double processCpuMs()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void BM_ReadWholeFile(benchmark::State& state, const std::filesystem::path& (*file)())
{
    const std::filesystem::path& rom = file();
    std::vector<std::uint8_t> buffer(std::filesystem::file_size(rom));
    for (auto _ : state) {
        ReadWholeFileOnce(rom, buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(buffer.size()));
}
BENCHMARK_CAPTURE(BM_ReadWholeFile, scanned32MiB, scannedRom)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ReadWholeFile, fire16MiB, slotsOnlyRom)->Unit(benchmark::kMillisecond);

void BM_IdentifyAndLocateByScan(benchmark::State& state)
{
    const std::filesystem::path& rom = scannedRom();
    for (auto _ : state) {
        const rom::RomImage image = rom::RomImage::Open(rom, {emptyFolder()});
        if (!image.tmTable() || !image.located().scanned || !image.located().battleMoves().place) {
            state.SkipWithError("the scan did not find the TM table and the battle moves");
            break;
        }
        benchmark::DoNotOptimize(image.tmTable()->offset);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(rom)));
}
BENCHMARK(BM_IdentifyAndLocateByScan)->Unit(benchmark::kMillisecond);

// The two above side by side: one read of the file and one open that locates by scan take
// turns, so that a machine busy with other work slows both alike. The figure to hold: ratio, the
// open's time over the read's, at most 2.
void BM_LocateByScanAgainstRead(benchmark::State& state)
{
    const std::filesystem::path& rom = scannedRom();
    std::vector<std::uint8_t> buffer(std::filesystem::file_size(rom));
    using Clock = std::chrono::steady_clock;
    Clock::duration read{};
    Clock::duration located{};
    double cpu = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        ReadWholeFileOnce(rom, buffer);
        benchmark::DoNotOptimize(buffer.data());
        const auto middle = Clock::now();
        const double cpuBefore = processCpuMs();
        const rom::RomImage image = rom::RomImage::Open(rom, {emptyFolder()});
        located += Clock::now() - middle;
        cpu += processCpuMs() - cpuBefore;
        read += middle - start;
        if (!image.tmTable() || !image.located().scanned || !image.located().battleMoves().place) {
            state.SkipWithError("the scan did not find the TM table and the battle moves");
            break;
        }
    }
    const auto perTurn = [&](Clock::duration total) {
        return std::chrono::duration<double, std::milli>(total).count() /
               static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    };
    state.counters["read_ms"] = perTurn(read);
    state.counters["locate_ms"] = perTurn(located);
    state.counters["ratio"] = perTurn(located) / perTurn(read);
    // The open's processor time on every thread, which a busy machine does not stretch.
    state.counters["locate_cpu_ms"] =
        cpu / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
}
BENCHMARK(BM_LocateByScanAgainstRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_IdentifyAndLocateWithKnownSlots(benchmark::State& state)
{
    const std::filesystem::path& rom = demoRom();
    for (auto _ : state) {
        const rom::RomImage image = rom::RomImage::Open(rom, {battleMovesOnlyFolder()});
        if (!image.tmTable() || image.located().scanned ||
            image.tmTable()->source() != rom::PlaceSource::Routine) {
            state.SkipWithError("the game's code did not find the tables");
            break;
        }
        benchmark::DoNotOptimize(image.tmTable()->offset);
    }
}
BENCHMARK(BM_IdentifyAndLocateWithKnownSlots)->Unit(benchmark::kMicrosecond);

void BM_IdentifyAndLocateWithKnownSlotsAndNoProfile(benchmark::State& state)
{
    const std::filesystem::path& rom = demoRom();
    for (auto _ : state) {
        const rom::RomImage image = rom::RomImage::Open(rom, {emptyFolder()});
        if (!image.tmTable() || image.located().scanned || image.located().hasDeferred()) {
            state.SkipWithError("the open did not find every table through the game's code");
            break;
        }
        benchmark::DoNotOptimize(image.tmTable()->offset);
    }
}
BENCHMARK(BM_IdentifyAndLocateWithKnownSlotsAndNoProfile)->Unit(benchmark::kMicrosecond);

// The scan the open above leaves, made when the battle moves are first needed; with the open
// left out of the time, and with it.
void BM_DeferredBattleMoveScan(benchmark::State& state, bool withOpen)
{
    const std::filesystem::path& rom = slotsOnlyRom();
    for (auto _ : state) {
        if (!withOpen) {
            state.PauseTiming();
        }
        rom::RomImage image = rom::RomImage::Open(rom, {emptyFolder()});
        if (!withOpen) {
            state.ResumeTiming();
        }
        image.locateDeferredTables();
        if (!image.located().scanned || !image.located().battleMoves().place ||
            image.located().battleMoves().place->source() != rom::PlaceSource::StructureScan) {
            state.SkipWithError("the scan did not find the battle moves");
            break;
        }
        benchmark::DoNotOptimize(image.located().battleMoves().place->offset);
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(std::filesystem::file_size(rom)));
}
BENCHMARK_CAPTURE(BM_DeferredBattleMoveScan, scanAlone, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_DeferredBattleMoveScan, openThenScan, true)->Unit(benchmark::kMillisecond);

void BM_IdentifyAndLocateWithProfile(benchmark::State& state)
{
    const std::filesystem::path& rom = demoRom();
    const std::filesystem::path data = std::filesystem::path(QUILLANE_SHIPPED_DATA);
    for (auto _ : state) {
        const rom::RomImage image = rom::RomImage::Open(rom, {data});
        if (!image.tmTable() || (image.tmTable()->source() != rom::PlaceSource::Profile &&
                                 image.tmTable()->source() != rom::PlaceSource::Routine)) {
            state.SkipWithError("the profile did not give the tables");
            break;
        }
        benchmark::DoNotOptimize(image.tmTable()->offset);
    }
}
BENCHMARK(BM_IdentifyAndLocateWithProfile)->Unit(benchmark::kMicrosecond);

void BM_ListNamesEditorWay(benchmark::State& state)
{
    const std::filesystem::path& rom = demoRom();
    for (auto _ : state) {
        std::vector<std::string> names;
        for (std::int32_t k = 0; k <= rom::kLastRecord; ++k) {
            names.push_back(rom::DecodeGameText(rom::ReadHexBytes(
                rom, kLayout.nameOffset + k * rom::kRecordLength, rom::kRecordLength)));
        }
        benchmark::DoNotOptimize(names.data());
    }
    state.SetItemsProcessed(state.iterations() * (rom::kLastRecord + 1));
}
BENCHMARK(BM_ListNamesEditorWay)->Unit(benchmark::kMicrosecond);

void BM_PlainOpenPreadClose(benchmark::State& state)
{
    const std::filesystem::path& rom = demoRom();
    for (auto _ : state) {
        unsigned char record[rom::kRecordLength];
        for (std::int32_t k = 0; k <= rom::kLastRecord; ++k) {
            const int fd = ::open(rom.c_str(), O_RDONLY | O_CLOEXEC);
            benchmark::DoNotOptimize(
                ::pread(fd, record, sizeof record, kLayout.nameOffset + k * rom::kRecordLength));
            ::close(fd);
        }
        benchmark::DoNotOptimize(record);
    }
    state.SetItemsProcessed(state.iterations() * (rom::kLastRecord + 1));
}
BENCHMARK(BM_PlainOpenPreadClose)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
