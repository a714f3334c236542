#pragma once

// What the speed benchmarks share: a file written for a benchmark program's whole run, and the
// yardstick every speed target is measured against, the whole file read once with read().

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace rom::testing {

// The bytes as a file of the temporary folder, named after tag and the process, removed when
// the object goes.
class BenchFile {
public:
    BenchFile(const std::string& tag, std::span<const std::uint8_t> bytes);
    BenchFile(const BenchFile&) = delete;
    BenchFile& operator=(const BenchFile&) = delete;
    ~BenchFile();

    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

// Reads the file from its start into buffer, as much as buffer holds, with read() until the end:
// the yardstick. Returns the number of bytes read.
std::size_t ReadWholeFileOnce(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer);

} // namespace rom::testing
