/*
 * Gives the bytes of a file as one span and searches stretches of it for three kinds of place:
 * words that hold an address within the file, halfwords where a run of 0xFFFF begins, and chosen
 * byte values at odd offsets. NoteStretch picks a loop that compares 64 bytes at a time, runs it
 * chunk by chunk, copies its finds to the caller's lists and leaves the rest to noteEach. Both
 * ways must note the same places in rising order, so a changed condition has to be changed in the
 * AVX2, the SSE2 and the one-by-one code.
 */
#include "rom/whole_file.h"

#include "rom/gen3.h"

#include <sys/mman.h>

#include <algorithm>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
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

// One look at each place, for what the blocks below leave: the end of a stretch.
void noteEach(const std::uint8_t* bytes, std::size_t from, std::size_t to, std::uint32_t span,
              const StretchNotes& notes)
{
    if (notes.addresses != nullptr) {
        for (std::size_t at = from; at + 4 <= to; at += 4) {
            // The subtraction wraps for a word below the base, so one comparison tests both ends:
            // base + 0x10 gives 0x10, which passes in a larger file, and base - 1 gives
            // 0xFFFFFFFF, which does not.
            if (const std::uint32_t target = word(bytes + at) - std::uint32_t(kRomAddressBase);
                target < span) {
                notes.addresses->push_back({target, std::uint32_t(at)});
            }
        }
    }
    if (notes.endMarks != nullptr) {
        for (std::size_t at = from; at + 2 <= to; at += 2) {
            // Looks back one halfword even before from, so a run that began in the stretch before
            // is not noted a second time; at the start of the file there is nothing to look back
            // to.
            if (halfword(bytes + at) == 0xFFFF && (at == 0 || halfword(bytes + at - 2) != 0xFFFF)) {
                notes.endMarks->push_back(std::uint32_t(at));
            }
        }
    }
    if (notes.odd != nullptr) {
        for (std::size_t at = from | 1; at < to; at += 2) {
            if (std::find(notes.oddBytes.begin(), notes.oddBytes.end(), bytes[at]) !=
                notes.oddBytes.end()) {
                notes.odd->push_back(std::uint32_t(at));
            }
        }
    }
}

// What the loops below find in a chunk of the file, as offsets, before they go to the lists
// (outside the loops, which then call nothing).
constexpr std::size_t kChunk = 4096;
// Sized for the worst case, as the loops write without a bounds test: 4096 bytes have 2048 odd
// offsets and 1024 words, and of their 2048 halfwords at most every other one can begin a run. A
// call may therefore cover no more than kChunk bytes.
struct ChunkFinds {
    std::uint32_t odd[kChunk / 2];
    std::uint32_t addresses[kChunk / 4];
    std::uint32_t endMarks[kChunk / 4];
    std::size_t odds = 0;
    std::size_t words = 0;
    std::size_t marks = 0;
};

// Each set bit of places (a byte's offset in the block, times step) as an offset from block.
#define QUILLANE_NOTE_BITS(list, count, block, places, step)                                       \
    for (std::uint64_t bits = (places); bits != 0; bits &= bits - 1) {                             \
        (list)[(count)++] = std::uint32_t((block) + (step)*std::size_t(__builtin_ctzll(bits)));    \
    }

// The 0xFFFF halfwords that begin a run, from the bits of the 0xFF bytes of a block: a halfword
// is the mark where both its bytes are, and begins a run where the one before is not. carry is
// whether the last halfword before the block is the mark.
inline std::uint64_t runStarts(std::uint64_t ffBytes, std::uint64_t& carry)
{
    // Bit i stays set for an even i when bytes i and i + 1 are both 0xFF. With bytes 2 to 5 at
    // 0xFF, ffBytes is 0x3C and marks is 0x14, bits 2 and 4.
    const std::uint64_t marks = ffBytes & (ffBytes >> 1) & 0x5555555555555555ull;
    // Shifting by 2 lays each mark on the halfword after it, and carry stands in for the one
    // before the block. In the example 0x14 & ~0x50 leaves 0x04: the run begins at byte 2.
    const std::uint64_t starts = marks & ~(marks << 2 | carry);
    carry = marks >> 62;
    return starts;
}

// These bits stand for odd file offsets only while blocks start at even ones, so from must be
// even.
constexpr std::uint64_t kOddBits = 0xAAAAAAAAAAAAAAAAull;

using NoteBlocks = std::size_t (*)(const std::uint8_t* bytes, std::size_t at, std::size_t to,
                                   std::uint32_t span, const std::uint8_t* oddBytes,
                                   std::uint64_t& carry, ChunkFinds& finds);

#if defined(__x86_64__) || defined(__i386__)
// The blocks of 64 bytes of [at, to), at most a chunk; returns where they stop. Each block is
// compared whole, a few instructions for each look, and its findings taken from the bits.
template <bool kLandmarks, std::size_t kOddBytes>
__attribute__((target("avx2,bmi"))) std::size_t
noteBlocksAvx2(const std::uint8_t* bytes, std::size_t at, std::size_t to, std::uint32_t span,
               const std::uint8_t* oddBytes, std::uint64_t& carry, ChunkFinds& finds)
{
    // address - base < span, unsigned, is the signed comparison of both with their top bit
    // flipped.
    const __m256i base = _mm256_set1_epi32(int(kRomAddressBase));
    const __m256i flip = _mm256_set1_epi32(int(0x80000000u));
    // With a span of 0x1000000 the limit is 0x81000000. A target of 0x10 turns into 0x80000010,
    // signed below it, and 0xFFFFFFFF into 0x7FFFFFFF, signed above it.
    const __m256i limit = _mm256_set1_epi32(int(span ^ 0x80000000u));
    const __m256i ff = _mm256_set1_epi8(-1);
    __m256i wanted[kOddBytes > 0 ? kOddBytes : 1];
    for (std::size_t i = 0; i < kOddBytes; ++i) {
        wanted[i] = _mm256_set1_epi8(char(oddBytes[i]));
    }
    std::uint64_t before = carry;
    for (; at + 64 <= to; at += 64) {
        const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at));
        const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + at + 32));
        if constexpr (kOddBytes > 0) {
            __m256i hitLow = _mm256_cmpeq_epi8(low, wanted[0]);
            __m256i hitHigh = _mm256_cmpeq_epi8(high, wanted[0]);
            for (std::size_t i = 1; i < kOddBytes; ++i) {
                hitLow = _mm256_or_si256(hitLow, _mm256_cmpeq_epi8(low, wanted[i]));
                hitHigh = _mm256_or_si256(hitHigh, _mm256_cmpeq_epi8(high, wanted[i]));
            }
            // Each movemask returns an int whose bit 31 may be set, so it goes through uint32_t
            // first; if the low half were widened directly, its sign would fill the upper half and
            // invent hits.
            QUILLANE_NOTE_BITS(finds.odd, finds.odds, at,
                               (std::uint64_t(std::uint32_t(_mm256_movemask_epi8(hitLow))) |
                                std::uint64_t(std::uint32_t(_mm256_movemask_epi8(hitHigh))) << 32) &
                                   kOddBits,
                               1)
        }
        if constexpr (kLandmarks) {
            const __m256i lowTarget = _mm256_xor_si256(_mm256_sub_epi32(low, base), flip);
            const __m256i highTarget = _mm256_xor_si256(_mm256_sub_epi32(high, base), flip);
            // One bit for each 4-byte word, eight from each half, so the step of 4 turns a bit
            // into a byte offset: bit 9 is the word at block offset 36.
            QUILLANE_NOTE_BITS(finds.addresses, finds.words, at,
                               unsigned(_mm256_movemask_ps(
                                   _mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, lowTarget)))) |
                                   unsigned(_mm256_movemask_ps(
                                       _mm256_castsi256_ps(_mm256_cmpgt_epi32(limit, highTarget))))
                                       << 8,
                               4)
            const std::uint64_t ffBytes =
                std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, ff)))) |
                std::uint64_t(std::uint32_t(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, ff))))
                    << 32;
            // runStarts moves before on to the next block, so it has to run once for each block,
            // in order. The macro puts it in the loop's initialiser, where it is evaluated once.
            QUILLANE_NOTE_BITS(finds.endMarks, finds.marks, at, runStarts(ffBytes, before), 1)
        }
    }
    carry = before;
    return at;
}
#endif

#if defined(__SSE2__)
// The same search with 16-byte registers: four loads fill the 64-bit masks before the bits are
// read out, so the finds and their order match those of noteBlocksAvx2.
template <bool kLandmarks, std::size_t kOddBytes>
std::size_t noteBlocksSse2(const std::uint8_t* bytes, std::size_t at, std::size_t to,
                           std::uint32_t span, const std::uint8_t* oddBytes, std::uint64_t& carry,
                           ChunkFinds& finds)
{
    const __m128i base = _mm_set1_epi32(int(kRomAddressBase));
    const __m128i flip = _mm_set1_epi32(int(0x80000000u));
    const __m128i limit = _mm_set1_epi32(int(span ^ 0x80000000u));
    const __m128i ff = _mm_set1_epi8(-1);
    __m128i wanted[kOddBytes > 0 ? kOddBytes : 1];
    for (std::size_t i = 0; i < kOddBytes; ++i) {
        wanted[i] = _mm_set1_epi8(char(oddBytes[i]));
    }
    std::uint64_t before = carry;
    for (; at + 64 <= to; at += 64) {
        std::uint64_t hits = 0;
        std::uint64_t ffBytes = 0;
        unsigned words = 0;
        for (unsigned k = 0; k < 4; ++k) {
            const __m128i x =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at + 16 * k));
            if constexpr (kOddBytes > 0) {
                __m128i hit = _mm_cmpeq_epi8(x, wanted[0]);
                for (std::size_t i = 1; i < kOddBytes; ++i) {
                    hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, wanted[i]));
                }
                hits |= std::uint64_t(unsigned(_mm_movemask_epi8(hit))) << (16 * k);
            }
            if constexpr (kLandmarks) {
                const __m128i target = _mm_xor_si128(_mm_sub_epi32(x, base), flip);
                words |= unsigned(_mm_movemask_ps(_mm_castsi128_ps(_mm_cmplt_epi32(target, limit))))
                         << (4 * k);
                ffBytes |= std::uint64_t(unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(x, ff))))
                           << (16 * k);
            }
        }
        if constexpr (kOddBytes > 0) {
            QUILLANE_NOTE_BITS(finds.odd, finds.odds, at, hits & kOddBits, 1)
        }
        if constexpr (kLandmarks) {
            QUILLANE_NOTE_BITS(finds.addresses, finds.words, at, words, 4)
            QUILLANE_NOTE_BITS(finds.endMarks, finds.marks, at, runStarts(ffBytes, before), 1)
        }
    }
    carry = before;
    return at;
}
#endif

#undef QUILLANE_NOTE_BITS

// The loop for what is looked for, with the widest comparisons the processor has; null for none
// (the places are then looked at one at a time).
template <bool kLandmarks, std::size_t kOddBytes>
NoteBlocks blocksFor(Comparisons comparisons)
{
#if defined(__x86_64__) || defined(__i386__)
    // Asks for both features because noteBlocksAvx2 is compiled for both and could hit an illegal
    // instruction on a processor that lacks one.
    static const bool avx2 = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi");
    if (avx2 && comparisons == Comparisons::Widest) {
        return &noteBlocksAvx2<kLandmarks, kOddBytes>;
    }
#endif
#if defined(__SSE2__)
    return comparisons != Comparisons::OneByOne ? &noteBlocksSse2<kLandmarks, kOddBytes> : nullptr;
#else
    return nullptr;
#endif
}

// Turns the run-time number of wanted bytes into a template argument. More than four have no block
// loop, and null sends the whole stretch to noteEach, which takes any number.
template <bool kLandmarks>
NoteBlocks blocksFor(std::size_t oddBytes, Comparisons comparisons)
{
    switch (oddBytes) {
    case 0:
        return kLandmarks ? blocksFor<kLandmarks, 0>(comparisons) : nullptr;
    case 1:
        return blocksFor<kLandmarks, 1>(comparisons);
    case 2:
        return blocksFor<kLandmarks, 2>(comparisons);
    case 3:
        return blocksFor<kLandmarks, 3>(comparisons);
    case 4:
        return blocksFor<kLandmarks, 4>(comparisons);
    default:
        return nullptr;
    }
}

} // namespace

void NoteStretch(std::span<const std::uint8_t> file, std::size_t from, std::size_t to,
                 const StretchNotes& notes, Comparisons comparisons)
{
    const std::uint8_t* const bytes = file.data();
    const std::uint32_t span = std::uint32_t(file.size());
    const bool landmarks = notes.addresses != nullptr && notes.endMarks != nullptr;
    const std::size_t oddBytes = notes.odd != nullptr ? notes.oddBytes.size() : 0;
    std::size_t at = from;
    // Both landmarks or none: what the passes ask for.
    const NoteBlocks blocks = landmarks ? blocksFor<true>(oddBytes, comparisons)
                              : notes.addresses == nullptr && notes.endMarks == nullptr
                                  ? blocksFor<false>(oddBytes, comparisons)
                                  : nullptr;
    if (blocks != nullptr) {
        // Starts from the halfword before the stretch, the same look back as in noteEach, so
        // neighbouring stretches can be searched apart without noting a run twice.
        std::uint64_t carry = from >= 2 && halfword(bytes + from - 2) == 0xFFFF;
        ChunkFinds finds;
        // The difference is unsigned, so from must not exceed to. With 10000 bytes from 0, the
        // calls stop at 4096, 8192 and 9984, and the last 16 bytes are left for noteEach.
        while (to - at >= 64) {
            finds.odds = finds.words = finds.marks = 0;
            at = blocks(bytes, at, std::min(to, at + kChunk), span, notes.oddBytes.data(), carry,
                        finds);
            if (notes.odd != nullptr) {
                notes.odd->insert(notes.odd->end(), finds.odd, finds.odd + finds.odds);
            }
            if (landmarks) {
                for (std::size_t k = 0; k < finds.words; ++k) {
                    const std::uint32_t place = finds.addresses[k];
                    notes.addresses->push_back(
                        {word(bytes + place) - std::uint32_t(kRomAddressBase), place});
                }
                notes.endMarks->insert(notes.endMarks->end(), finds.endMarks,
                                       finds.endMarks + finds.marks);
            }
        }
    }
    // Takes the tail, or the whole stretch when there is no block loop. Coming last, it appends
    // higher offsets and so keeps the order.
    noteEach(bytes, at, to, span, notes);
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
    // mmap refuses a length of 0, so an empty file is answered here; the constructor has turned a
    // negative size into 0.
    if (m_size == 0) {
        return std::span<const std::uint8_t>();
    }
    if (!m_tried) {
        // Set before the attempt, so a failure is remembered too: later calls return nullopt
        // without trying again.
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
    // 1 MiB divides to 0 and becomes 1 part; 18 MiB gives 4 on a machine with four or more cores.
    // The upper bound is at least 1, which clamp needs, because cores is raised to 1 when
    // hardware_concurrency returns 0.
    return std::clamp<std::size_t>(bytes / kBytesPerPart, 1, std::min(cores, kMostParts));
}

} // namespace rom
