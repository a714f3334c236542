#include "rom/whole_file.h"

#include <sys/mman.h>

namespace rom {
namespace {

constexpr std::size_t kBytesPerPart = 4 * 1024 * 1024;
constexpr std::size_t kMostParts = 8;

} // namespace

WholeFile::WholeFile(const FileHandle& file, std::int64_t size)
    : m_file(file), m_size(std::size_t(std::max<std::int64_t>(size, 0)))
{
}

WholeFile::~WholeFile()
{
    if (m_mapped != nullptr) {
        ::munmap(const_cast<std::uint8_t*>(m_mapped), m_size);
    }
}

std::optional<std::span<const std::uint8_t>> WholeFile::bytes()
{
    if (m_size == 0) {
        return std::span<const std::uint8_t>();
    }
    if (!m_tried) {
        m_tried = true;
        void* mapped =
            ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, m_file.fd(), 0);
        if (mapped != MAP_FAILED) {
            m_mapped = static_cast<const std::uint8_t*>(mapped);
        } else {
            m_copy.reset(new std::uint8_t[m_size]);
            if (m_file.readAt(0, m_copy.get(), m_size) != std::int64_t(m_size)) {
                m_copy.reset();
            }
        }
    }
    const std::uint8_t* data = m_mapped != nullptr ? m_mapped : m_copy.get();
    if (data == nullptr) {
        return std::nullopt;
    }
    return std::span<const std::uint8_t>(data, m_size);
}

std::size_t PartsFor(std::size_t bytes)
{
    const std::size_t cores = std::max<std::size_t>(1, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(bytes / kBytesPerPart, 1, std::min(cores, kMostParts));
}

} // namespace rom
