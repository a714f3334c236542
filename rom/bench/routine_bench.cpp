// The signature search's speed against reading the file once with read(), in the same run: a
// 32 MiB image of random bytes (about one byte in 256 at an odd offset looks like an opcode the
// search anchors on, as in a real image's data) with every Emerald routine of the facts at its
// retail place.

#include "rom/code_reader.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <unistd.h>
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
    static const struct File {
        File()
            : path(std::filesystem::temp_directory_path() /
                   ("quillane-bench-routines-" + std::to_string(::getpid()) + ".gba"))
        {
            const std::vector<std::uint8_t> bytes = image();
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
        }
        ~File() { std::filesystem::remove(path); }
        std::filesystem::path path;
    } file;
    return file.path;
}

std::vector<std::uint8_t> readWhole(const std::filesystem::path& path,
                                    std::vector<std::uint8_t> buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    while (done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n <= 0) {
            break;
        }
        done += std::size_t(n);
    }
    ::close(fd);
    return buffer;
}

void BM_ReadWholeFile(benchmark::State& state)
{
    std::vector<std::uint8_t> buffer(std::filesystem::file_size(file()));
    for (auto _ : state) {
        buffer = readWhole(file(), std::move(buffer));
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * std::int64_t(buffer.size()));
}
BENCHMARK(BM_ReadWholeFile)->Unit(benchmark::kMillisecond);

void BM_SearchEverySignature(benchmark::State& state)
{
    const std::vector<std::uint8_t> bytes =
        readWhole(file(), std::vector<std::uint8_t>(std::filesystem::file_size(file())));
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
