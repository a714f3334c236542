#pragma once

#include "rom/demo/demo_rom.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace bench {

// An application folder with its own copy of the shipped Data/ and the demo ROM beside it,
// removed at exit. `tag` and the process id keep benchmarks run side by side apart.
class BenchFolder {
public:
    BenchFolder(const std::string& tag, const std::filesystem::path& shippedData)
        : m_root(std::filesystem::temp_directory_path() /
                 ("quillane-bench-" + tag + "-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(m_root / "Data");
        for (const auto& entry : std::filesystem::directory_iterator(shippedData)) {
            std::filesystem::copy_file(entry.path(), m_root / "Data" / entry.path().filename());
        }
        rom::demo::WriteDemoRom(rom(), {});
    }
    ~BenchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_root, ignored);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& root() const { return m_root; }
    std::filesystem::path rom() const { return m_root / "demo.gba"; }

private:
    std::filesystem::path m_root;
};

} // namespace bench
