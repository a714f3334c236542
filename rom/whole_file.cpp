#include "rom/whole_file.h"

#include "rom/gen3.h"

#include <sys/mman.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rom {
namespace {

constexpr std::size_t kBytesPerPart = 4 * 1024 * 1024;
constexpr std::size_t kMostParts = 8;

std::uint32_t word(const std::uint8_t* bytes)
{
    return std::uint32_t(bytes[0]) | std::uint32_t(bytes[1]) << 8 | std::uint32_t(bytes[2]) << 16 |
           std::uint32_t(bytes[3]) << 24;
}

std::uint16_t halfword(const std::uint8_t* bytes)
{
    return std::uint16_t(bytes[0] | bytes[1] << 8);
}

// The landmarks one at a time, for the edges of a part.
void noteEach(const std::uint8_t* bytes, std::size_t from, std::size_t to, std::uint32_t span,
              std::vector<AddressWord>& addresses, std::vector<std::uint32_t>& endMarks)
{
    for (std::size_t at = from; at + 4 <= to; at += 4) {
        if (const std::uint32_t target = word(bytes + at) - std::uint32_t(kRomAddressBase);
            target < span) {
            addresses.push_back({target, std::uint32_t(at)});
        }
    }
    for (std::size_t at = from; at + 2 <= to; at += 2) {
        if (halfword(bytes + at) == 0xFFFF && (at == 0 || halfword(bytes + at - 2) != 0xFFFF)) {
            endMarks.push_back(std::uint32_t(at));
        }
    }
}

} // namespace

void NoteLandmarks(std::span<const std::uint8_t> file, std::size_t from, std::size_t to,
                   std::vector<AddressWord>& addresses, std::vector<std::uint32_t>& endMarks)
{
    const std::uint8_t* const bytes = file.data();
    const std::uint32_t span = std::uint32_t(file.size());
    std::size_t at = from;
#if defined(__SSE2__)
    // The first block of the file has no halfword before it.
    if (at == 0 && to >= 64) {
        noteEach(bytes, 0, 64, span, addresses, endMarks);
        at = 64;
    }
    // Sixteen words a step, compared at once: address - base < span, unsigned, is the signed
    // comparison of both with their top bit flipped; and the halfwords that are 0xFFFF where the
    // one before is not.
    const __m128i base = _mm_set1_epi32(int(kRomAddressBase));
    const __m128i flip = _mm_set1_epi32(int(0x80000000u));
    const __m128i limit = _mm_set1_epi32(int(span ^ 0x80000000u));
    const __m128i mark = _mm_set1_epi16(-1);
    auto inside = [&](std::size_t place) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + place));
        const __m128i t = _mm_xor_si128(_mm_sub_epi32(x, base), flip);
        return unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(t, limit))));
    };
    auto runStarts = [&](std::size_t place) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + place));
        const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + place - 2));
        const __m128i starts =
            _mm_andnot_si128(_mm_cmpeq_epi16(before, mark), _mm_cmpeq_epi16(x, mark));
        return std::uint64_t(unsigned(_mm_movemask_epi8(starts)) & 0x5555u);
    };
    for (; at + 64 <= to; at += 64) {
        unsigned words =
            inside(at) | inside(at + 16) << 4 | inside(at + 32) << 8 | inside(at + 48) << 12;
        while (words != 0) {
            const std::size_t place = at + 4 * std::size_t(__builtin_ctz(words));
            addresses.push_back(
                {word(bytes + place) - std::uint32_t(kRomAddressBase), std::uint32_t(place)});
            words &= words - 1;
        }
        std::uint64_t marks = runStarts(at) | runStarts(at + 16) << 16 | runStarts(at + 32) << 32 |
                              runStarts(at + 48) << 48;
        while (marks != 0) {
            endMarks.push_back(std::uint32_t(at + std::size_t(__builtin_ctzll(marks))));
            marks &= marks - 1;
        }
    }
#endif
    noteEach(bytes, at, to, span, addresses, endMarks);
}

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
