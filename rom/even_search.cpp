/*
 * Searches a file for a byte run at even offsets, part by part, with a vector filter where SSE2 is
 * available and a plain loop for the rest. Each part collects into its own vector, so the parts
 * share no output, and the vectors are joined in part order at the end. A part limits only where a
 * match begins; the comparison may read on into the next part, so a match across a seam is found.
 */
#include "rom/even_search.h"

#include "rom/whole_file.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rom {
namespace {

// The length test comes first, so memcmp does not read past the end of the file.
bool matchesAt(std::span<const std::uint8_t> file, std::size_t at,
               std::span<const std::uint8_t> needle)
{
    return at + needle.size() <= file.size() &&
           std::memcmp(file.data() + at, needle.data(), needle.size()) == 0;
}

// The matches that begin at the even offsets of [from, to).
void findInPart(std::span<const std::uint8_t> file, std::span<const std::uint8_t> needle,
                std::size_t from, std::size_t to, std::vector<std::int64_t>& out)
{
    std::size_t at = from;
#if defined(__SSE2__)
    // The filter compares two halfwords, so needles under four bytes are left to the plain loop.
    if (needle.size() >= 4) {
        const std::uint8_t* const bytes = file.data();
        std::uint16_t first;
        std::uint16_t second;
        std::memcpy(&first, needle.data(), 2);
        std::memcpy(&second, needle.data() + 2, 2);
        const __m128i wantFirst = _mm_set1_epi16(short(first));
        const __m128i wantSecond = _mm_set1_epi16(short(second));
        // Eight even offsets a step: the halfword there and the one after it.
        for (; at + 16 <= to && at + 18 <= file.size(); at += 16) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
            // Reads bytes at + 2 to at + 17, which is why the loop requires at + 18 to lie within
            // the file.
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 2));
            const __m128i both =
                _mm_and_si128(_mm_cmpeq_epi16(here, wantFirst), _mm_cmpeq_epi16(next, wantSecond));
            // The mask has two bits per halfword; 0x5555 keeps the lower one, whose number is the
            // byte distance from at. A hit in the third halfword sets bits 4 and 5, and bit 4
            // gives the candidate at + 4.
            unsigned bits = unsigned(_mm_movemask_epi8(both)) & 0x5555u;
            while (bits != 0) {
                const std::size_t candidate = at + std::size_t(__builtin_ctz(bits));
                if (matchesAt(file, candidate, needle)) {
                    out.push_back(std::int64_t(candidate));
                }
                // Clears the lowest set bit, so candidates come out in increasing order.
                bits &= bits - 1;
            }
        }
    }
#endif
    // Takes the offsets the vector loop left over, or the whole part if it did not run.
    for (; at < to; at += 2) {
        if (file[at] == needle[0] && matchesAt(file, at, needle)) {
            out.push_back(std::int64_t(at));
        }
    }
}

} // namespace

std::vector<std::int64_t> FindAtEvenOffsets(std::span<const std::uint8_t> file,
                                            std::span<const std::uint8_t> needle)
{
    std::vector<std::vector<std::int64_t>> found(PartsFor(file.size()));
    if (!needle.empty()) {
        InParts(file.size(), 16, [&](std::size_t part, std::size_t from, std::size_t to) {
            findInPart(file, needle, from, to, found[part]);
        });
    }
    std::vector<std::int64_t> all;
    for (const std::vector<std::int64_t>& part : found) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

} // namespace rom
