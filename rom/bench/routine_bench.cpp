// The signature search's speed against reading the file once with read(), in the same run: a
// 32 MiB image of random bytes (about one byte in 256 at an odd offset looks like an opcode the
// search anchors on, as in a real image's data) with every Emerald routine of the facts at its
// retail place.

#include "rom/code_reader.h"
#include "rom/testing/bench_files.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <random>
#include <vector>

namespace {

std::vector<std::uint8_t> image()
{
    std::vector<std::uint8_t> bytes(32 * 1024 * 1024);
    std::mt19937 random(7);
    for (std::size_t i = 0; i < bytes.size(); i += 4) {
        const std::uint32_t word = random();
        for (std::size_t b = 0; b < 4; ++b) {
            bytes[i + b] = std::uint8_t(word >> (8 * b));
        }
    }
    for (const rom::RoutinePlace& place : rom::RoutinePlaces()) {
        if (place.version == rom::VersionId{"BPEE", 0}) {
            const rom::BytePattern& pattern = rom::CodeSignatureSearch().pattern(place.signature);
            for (std::size_t i = 0; i < pattern.length; ++i) {
                if (pattern.mask[i] != 0) {
                    bytes[place.match + i] = pattern.bytes[i];
                }
            }
        }
    }
    return bytes;
}

const std::filesystem::path& file()
{
    static const rom::testing::BenchFile file("routines", image());
    return file.path();
}

void BM_ReadWholeFile(benchmark::State& state)
{
    std::vector<std::uint8_t> buffer(std::filesystem::file_size(file()));
    for (auto _ : state) {
        rom::testing::ReadWholeFileOnce(file(), buffer);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(buffer.size()));
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

void BM_SearchEverySignature(benchmark::State& state)
{
    std::vector<std::uint8_t> bytes(std::filesystem::file_size(file()));
    rom::testing::ReadWholeFileOnce(file(), bytes);
    rom::CodeSignatureSearch();
    for (auto _ : state) {
        const std::vector<rom::RoutineReading> readings = rom::SearchRoutines(bytes, "BPEE");
        if (readings.empty()) {
            state.SkipWithError("no routine found");
            break;
        }
        benchmark::DoNotOptimize(readings.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(bytes.size()));
}
BENCHMARK(BM_SearchEverySignature)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
