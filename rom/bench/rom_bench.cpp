// Listing the 354 move names the editor's way (one open and close per record, then decoding)
// against the floor set by the system: 354 times open, a 13-byte pread and close.

#include "rom/demo_rom.h"
#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/move_table.h"

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

const rom::DemoRomLayout kLayout;

// One generated ROM for the whole run, removed at exit.
class DemoFile {
public:
    DemoFile()
        : m_path(std::filesystem::temp_directory_path() /
                 ("quillane-bench-" + std::to_string(::getpid()) + ".gba"))
    {
        rom::WriteDemoRom(m_path, kLayout);
    }
    ~DemoFile() { std::filesystem::remove(m_path); }
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& demoRom()
{
    static const DemoFile file;
    return file.path();
}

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
