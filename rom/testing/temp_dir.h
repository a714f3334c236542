#pragma once

// A fresh directory per test, removed with everything in it afterwards, and small file helpers.

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace rom::testing {

class TempDir {
public:
    TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

void WriteFile(const std::filesystem::path& path, const std::string& bytes);
void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
std::string ReadFile(const std::filesystem::path& path);

// The names in a directory tree, to show that an operation created or removed nothing.
std::set<std::string> ListTree(const std::filesystem::path& root);

// The positions at which two files' bytes differ; a size difference counts as a position.
std::vector<std::size_t> DifferingBytes(const std::string& before, const std::string& after);

} // namespace rom::testing
