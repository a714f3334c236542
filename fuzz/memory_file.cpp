/*
 * Keeps fuzz input in an anonymous memory file reached through its /proc path: the constructor
 * creates it, each assign empties and refills it, and a failed call in either aborts.
 */
#include "fuzz/memory_file.h"

#include <cstdlib>
#include <sys/mman.h>
#include <unistd.h>

namespace fuzz {

MemoryFile::MemoryFile() : m_fd(::memfd_create("fuzz-input", MFD_CLOEXEC))
{
    if (m_fd < 0) {
        std::abort();
    }
    m_path = "/proc/self/fd/" + std::to_string(m_fd);
}

MemoryFile::~MemoryFile()
{
    ::close(m_fd);
}

void MemoryFile::assign(const std::uint8_t* data, std::size_t size)
{
    if (::ftruncate(m_fd, 0) != 0) {
        std::abort();
    }
    std::size_t done = 0;
    // pwrite may write fewer bytes than asked, so the loop resumes at offset done.
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, data + done, size - done, off_t(done));
        if (n <= 0) {
            std::abort();
        }
        done += std::size_t(n);
    }
}

} // namespace fuzz
