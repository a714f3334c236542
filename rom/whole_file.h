#pragma once

// The whole ROM file for the passes that look at every byte (the search of the game's code, the
// scan for the tables' shapes, the search for what a table holds): mapped where the system allows
// (the page cache read in place, with no copy), read into memory otherwise, and only when first
// asked for, so that every pass of one open shares it. The passes split a large file into parts
// looked at side by side.

#include "rom/file_access.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <thread>
#include <vector>

namespace rom {

class WholeFile {
public:
    WholeFile(const FileHandle& file, std::int64_t size);
    WholeFile(const WholeFile&) = delete;
    WholeFile& operator=(const WholeFile&) = delete;
    ~WholeFile();

    // The file's bytes; nullopt when it cannot be read whole.
    std::optional<std::span<const std::uint8_t>> bytes();

private:
    const FileHandle& m_file;
    std::size_t m_size;
    bool m_tried = false;
    const std::uint8_t* m_mapped = nullptr;
    std::unique_ptr<std::uint8_t[]> m_copy;
};

// How many parts a pass over bytes is made in: a thread is worth its start for a few MiB, and more
// than a few do not help a pass this short.
std::size_t PartsFor(std::size_t bytes);

// Runs look(part, from, to) for each part of [0, size), side by side, the parts' bounds multiples
// of align (a power of two); part 0 runs on the calling thread. Returns when all are done.
template <class Look>
void InParts(std::size_t size, std::size_t align, Look&& look)
{
    const std::size_t parts = PartsFor(size);
    const std::size_t step = (size / parts + align - 1) & ~(align - 1);
    std::vector<std::thread> threads;
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t from = std::min(size, part * step);
        const std::size_t to = part + 1 == parts ? size : std::min(size, from + step);
        threads.emplace_back([&look, part, from, to] { look(part, from, to); });
    }
    look(std::size_t(0), std::size_t(0), parts == 1 ? size : std::min(size, step));
    for (std::thread& thread : threads) {
        thread.join();
    }
}

} // namespace rom
