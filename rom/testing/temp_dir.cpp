/*
 * Ties a scratch directory to an object's lifetime and offers helpers that write a file, read it
 * whole, list a tree and locate differing bytes. Tests can take a listing or a file's contents
 * before and after an operation and compare the two. A file that cannot be opened reads as an
 * empty string, so an empty result does not show that the file exists.
 */
#include "rom/testing/temp_dir.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>

namespace rom::testing {

TempDir::TempDir()
{
    std::random_device random;
    m_path = std::filesystem::temp_directory_path() /
             ("quillane-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(m_path);
}

TempDir::~TempDir()
{
    // With an error_code, a failed removal cannot throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

std::string ReadFile(const std::filesystem::path& path)
{
    // In pieces rather than character by character: the images are 16 and 32 MiB, and a
    // character at a time is slow in an unoptimised build.
    std::ifstream in(path, std::ios::binary);
    std::string bytes;
    std::vector<char> piece(1 << 20);
    // A short last piece makes read() fail, so gcount() decides whether bytes remain to be
    // appended. A file of 2.5 MiB gives two full pieces and one of 524288 bytes; the next call
    // reads nothing and ends the loop.
    while (in.read(piece.data(), std::streamsize(piece.size())) || in.gcount() > 0) {
        bytes.append(piece.data(), std::size_t(in.gcount()));
    }
    return bytes;
}

std::set<std::string> ListTree(const std::filesystem::path& root)
{
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        names.insert(entry.path().lexically_relative(root).string());
    }
    return names;
}

std::vector<std::size_t> DifferingBytes(const std::string& before, const std::string& after)
{
    // Whole blocks are compared first: the images are 16 MiB and the changes a few bytes.
    constexpr std::size_t kBlock = 4096;
    std::vector<std::size_t> positions;
    const std::size_t common = std::min(before.size(), after.size());
    for (std::size_t block = 0; block < common; block += kBlock) {
        // The last block may be shorter: 5000 common bytes are compared as 4096 and then 904.
        const std::size_t size = std::min(kBlock, common - block);
        if (std::memcmp(before.data() + block, after.data() + block, size) == 0) {
            continue;
        }
        for (std::size_t i = block; i < block + size; ++i) {
            if (before[i] != after[i]) {
                positions.push_back(i);
            }
        }
    }
    // Sizes 10 and 13 add positions 10, 11 and 12, after those already found, so the result stays
    // in ascending order.
    for (std::size_t i = common; i < std::max(before.size(), after.size()); ++i) {
        positions.push_back(i);
    }
    return positions;
}

} // namespace rom::testing
