#pragma once

// A file that lives in memory but has a path, so that code which opens files by name can be fed
// fuzz input without touching the disk.

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

class MemoryFile {
public:
    MemoryFile();
    MemoryFile(const MemoryFile&) = delete;
    MemoryFile& operator=(const MemoryFile&) = delete;
    ~MemoryFile();

    // Replaces the whole content.
    void assign(const std::uint8_t* data, std::size_t size);
    const std::filesystem::path& path() const { return m_path; }

private:
    int m_fd;
    std::filesystem::path m_path;
};

} // namespace fuzz
