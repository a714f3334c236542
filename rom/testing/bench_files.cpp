/*
 * Puts a span of bytes in a temporary file that lasts as long as its BenchFile, and reads a file
 * through plain read() calls into storage the caller has already sized.
 */
#include "rom/testing/bench_files.h"

#include <fcntl.h>
#include <fstream>
#include <unistd.h>

namespace rom::testing {

BenchFile::BenchFile(const std::string& tag, std::span<const std::uint8_t> bytes)
    : m_path(std::filesystem::temp_directory_path() /
             ("quillane-bench-" + tag + "-" + std::to_string(::getpid()) + ".gba"))
{
    std::ofstream(m_path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

BenchFile::~BenchFile()
{
    std::error_code ignored;
    std::filesystem::remove(m_path, ignored);
}

std::size_t ReadWholeFileOnce(const std::filesystem::path& path, std::vector<std::uint8_t>& buffer)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    std::size_t done = 0;
    // A short read only moves done forward, so the loop goes on until the buffer is full; end of
    // file, an error or a failed open leaves the count reached so far.
    while (fd >= 0 && done < buffer.size()) {
        const ssize_t n = ::read(fd, buffer.data() + done, buffer.size() - done);
        if (n <= 0) {
            break;
        }
        done += std::size_t(n);
    }
    if (fd >= 0) {
        ::close(fd);
    }
    return done;
}

} // namespace rom::testing
