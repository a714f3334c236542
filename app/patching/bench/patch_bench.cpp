// Making a patch of a 16 MiB ROM with scattered edits (a TM entry, a few compatibility masks, a
// renamed move: 64 changes spread over the image), against the yardstick of reading both files
// once with read(): the patch command's whole job (both files read, the patch made) and the
// making alone, for each format, and applying a BPS patch with the result's file read.

#include "app/patching/patch_files.h"
#include "app/patching/patch_format.h"
#include "rom/demo/demo_rom.h"
#include "rom/testing/bench_files.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>

namespace {

using rom::testing::BenchFile;
using rom::testing::ReadWholeFileOnce;

// Built on the first call and kept, so all the benchmarks work on the same bytes.
const patching::Bytes& original()
{
    static const patching::Bytes bytes = rom::demo::BuildDemoRom(rom::demo::DemoRomLayout());
    return bytes;
}

const patching::Bytes& edited()
{
    static const patching::Bytes bytes = [] {
        patching::Bytes copy = original();
        // A fixed seed gives the same edits on every run, which keeps timings comparable.
        std::mt19937 random(25);
        for (int k = 0; k < 64; ++k) {
            // Starts more than 16 bytes before the end, and an edit covers at most 12, so at + i
            // stays inside the image.
            const std::size_t at = random() % (copy.size() - 16);
            for (std::size_t i = 0; i < 1 + random() % 12; ++i) {
                // XOR with a non-zero value changes a byte whatever it held.
                copy[at + i] ^= 0xA5;
            }
        }
        return copy;
    }();
    return bytes;
}

// Static, so the file object lasts until the program ends and its path serves every benchmark.
const BenchFile& originalFile()
{
    static const BenchFile file("original", original());
    return file;
}

const BenchFile& editedFile()
{
    static const BenchFile file("edited", edited());
    return file;
}

void BM_ReadBothFiles(benchmark::State& state)
{
    // Allocated before the timed loop and reused, so the loop measures the reads and not the
    // allocation.
    std::vector<std::uint8_t> a(original().size());
    std::vector<std::uint8_t> b(edited().size());
    for (auto _ : state) {
        ReadWholeFileOnce(originalFile().path(), a);
        ReadWholeFileOnce(editedFile().path(), b);
        // Keeps the compiler from dropping work whose result is not used.
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
    // Each iteration reads both files, so the rate counts their sizes together.
    state.SetBytesProcessed(state.iterations() * std::int64_t(a.size() + b.size()));
}
BENCHMARK(BM_ReadBothFiles)->Unit(benchmark::kMillisecond);

void BM_ReadBothAndMakePatch(benchmark::State& state)
{
    // The argument is the format's enum value, passed as an int by the Arg calls below; the label
    // shows its name in the results.
    const auto format = patching::PatchFormat(state.range(0));
    state.SetLabel(std::string(patching::FormatName(format)));
    for (auto _ : state) {
        // The vectors are created inside the loop, so their allocation counts here, unlike in the
        // plain read.
        const patching::Bytes a = patching::ReadWholeFile(originalFile().path(), "the original");
        const patching::Bytes b = patching::ReadWholeFile(editedFile().path(), "the edited ROM");
        const patching::Bytes patch = patching::MakePatch(format, a, b);
        benchmark::DoNotOptimize(patch.data());
    }
    // The edits are made in place and keep the length, so twice the original's size covers both
    // files.
    state.SetBytesProcessed(state.iterations() * std::int64_t(2 * original().size()));
}
BENCHMARK(BM_ReadBothAndMakePatch)
    ->Arg(int(patching::PatchFormat::Bps))
    ->Arg(int(patching::PatchFormat::Ups))
    ->Arg(int(patching::PatchFormat::Ips))
    ->Unit(benchmark::kMillisecond);

void BM_MakePatchInMemory(benchmark::State& state)
{
    const auto format = patching::PatchFormat(state.range(0));
    state.SetLabel(std::string(patching::FormatName(format)));
    for (auto _ : state) {
        // Takes both images from memory by reference, so no file access enters the time.
        const patching::Bytes patch = patching::MakePatch(format, original(), edited());
        benchmark::DoNotOptimize(patch.data());
    }
}
BENCHMARK(BM_MakePatchInMemory)
    ->Arg(int(patching::PatchFormat::Bps))
    ->Arg(int(patching::PatchFormat::Ips))
    ->Unit(benchmark::kMillisecond);

void BM_ReadAndApplyBps(benchmark::State& state)
{
    // Made once before the loop, so only reading the ROM and applying the patch are timed.
    const patching::Bytes patch =
        patching::MakePatch(patching::PatchFormat::Bps, original(), edited());
    for (auto _ : state) {
        const patching::Bytes a = patching::ReadWholeFile(originalFile().path(), "the ROM");
        const patching::AppliedPatch applied = patching::ApplyPatch(patch, a);
        benchmark::DoNotOptimize(applied.target.data());
    }
}
BENCHMARK(BM_ReadAndApplyBps)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
