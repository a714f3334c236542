#include "rom/routine_search.h"

#include "rom/whole_file.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rom {
namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

std::uint64_t load64(const std::uint8_t* at, std::size_t available)
{
    std::uint64_t value = 0;
    std::memcpy(&value, at, std::min<std::size_t>(8, available));
    return value;
}

// The opcodes most signatures can anchor on: push {..., lr} opens nearly every routine that
// calls another, bx ends the small ones.
constexpr std::uint8_t kPreferredOpcodes[] = {0xB5, 0x47};

#if defined(__SSE2__)
// The opcode bytes at odd offsets in [at, to), 64 bytes a step; returns where it stopped.
template <std::size_t N, class Candidate>
std::size_t scanBlocks(const std::uint8_t* bytes, std::size_t at, std::size_t to,
                       const std::uint8_t* opcodes, Candidate& candidate)
{
    __m128i wanted[N];
    for (std::size_t i = 0; i < N; ++i) {
        wanted[i] = _mm_set1_epi8(char(opcodes[i]));
    }
    auto hits = [&](const std::uint8_t* block) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block));
        __m128i hit = _mm_cmpeq_epi8(x, wanted[0]);
        for (std::size_t i = 1; i < N; ++i) {
            hit = _mm_or_si128(hit, _mm_cmpeq_epi8(x, wanted[i]));
        }
        return std::uint64_t(unsigned(_mm_movemask_epi8(hit)));
    };
    for (; at + 64 <= to; at += 64) {
        const std::uint8_t* block = bytes + at;
        // Opcodes sit at odd offsets: the high byte of a halfword.
        std::uint64_t bits = (hits(block) | hits(block + 16) << 16 | hits(block + 32) << 32 |
                              hits(block + 48) << 48) &
                             0xAAAAAAAAAAAAAAAAull;
        while (bits != 0) {
            candidate(at + std::size_t(__builtin_ctzll(bits)));
            bits &= bits - 1;
        }
    }
    return at;
}
#endif

} // namespace

BytePattern BytePattern::Parse(std::string_view text)
{
    BytePattern pattern;
    std::string compact;
    for (char c : text) {
        if (c != ' ') {
            compact += c;
        }
    }
    if (compact.empty() || compact.size() % 2 != 0 || compact.size() > 64) {
        return {};
    }
    for (std::size_t i = 0; i < compact.size(); i += 2) {
        const std::size_t at = i / 2;
        if (compact[i] == '?' && compact[i + 1] == '?') {
            continue;
        }
        const int high = hexDigit(compact[i]);
        const int low = hexDigit(compact[i + 1]);
        if (high < 0 || low < 0) {
            return {};
        }
        pattern.bytes[at] = std::uint8_t(high << 4 | low);
        pattern.mask[at] = 0xFF;
    }
    pattern.length = std::uint8_t(compact.size() / 2);
    return pattern;
}

bool BytePattern::matches(const std::uint8_t* at) const
{
    for (std::size_t i = 0; i < length; ++i) {
        if ((at[i] & mask[i]) != bytes[i]) {
            return false;
        }
    }
    return true;
}

struct RoutineSearch::Index {
    struct Entry {
        std::uint64_t quickBytes;
        std::uint64_t quickMask;
        std::uint32_t pattern;
        std::uint8_t anchorAt;
    };
    std::vector<std::uint8_t> opcodes;
    std::array<std::uint64_t, 65536 / 64> anchors{};
    // The entries of halfword h are entries[first[h] .. first[h + 1]).
    std::vector<std::uint32_t> first;
    std::vector<Entry> entries;
};

RoutineSearch::RoutineSearch(std::vector<BytePattern> patterns)
    : m_patterns(std::move(patterns)), m_index(std::make_unique<Index>())
{
    Index& index = *m_index;
    index.opcodes.assign(std::begin(kPreferredOpcodes), std::end(kPreferredOpcodes));
    struct Anchor {
        std::uint16_t halfword;
        Index::Entry entry;
    };
    std::vector<Anchor> anchors;
    for (std::uint32_t p = 0; p < m_patterns.size(); ++p) {
        const BytePattern& pattern = m_patterns[p];
        auto whole = [&](std::size_t i) {
            return pattern.mask[i] == 0xFF && pattern.mask[i + 1] == 0xFF;
        };
        auto known = [&](std::uint8_t opcode) {
            return std::find(index.opcodes.begin(), index.opcodes.end(), opcode) !=
                   index.opcodes.end();
        };
        int chosen = -1;
        for (std::size_t i = 0; i + 1 < pattern.length && chosen < 0; i += 2) {
            if (whole(i) && known(pattern.bytes[i + 1])) {
                chosen = int(i);
            }
        }
        // Otherwise the first whole halfword, whose opcode the pass then looks for too.
        for (std::size_t i = 0; i + 1 < pattern.length && chosen < 0; i += 2) {
            if (whole(i)) {
                chosen = int(i);
                index.opcodes.push_back(pattern.bytes[i + 1]);
            }
        }
        if (chosen < 0) {
            continue;
        }
        Index::Entry entry{};
        std::memcpy(&entry.quickBytes, pattern.bytes.data(), 8);
        std::memcpy(&entry.quickMask, pattern.mask.data(), 8);
        entry.pattern = p;
        entry.anchorAt = std::uint8_t(chosen);
        const std::uint16_t halfword = std::uint16_t(pattern.bytes[std::size_t(chosen)] |
                                                     pattern.bytes[std::size_t(chosen) + 1] << 8);
        anchors.push_back({halfword, entry});
        index.anchors[halfword >> 6] |= std::uint64_t(1) << (halfword & 63);
    }
    std::stable_sort(anchors.begin(), anchors.end(),
                     [](const Anchor& a, const Anchor& b) { return a.halfword < b.halfword; });
    index.first.assign(65537, 0);
    for (const Anchor& anchor : anchors) {
        ++index.first[anchor.halfword + 1u];
    }
    for (std::size_t h = 1; h < index.first.size(); ++h) {
        index.first[h] += index.first[h - 1];
    }
    for (const Anchor& anchor : anchors) {
        index.entries.push_back(anchor.entry);
    }
}

RoutineSearch::~RoutineSearch() = default;

void RoutineSearch::scan(std::span<const std::uint8_t> file, std::size_t from, std::size_t to,
                         std::vector<RoutineMatch>& out) const
{
    const Index& index = *m_index;
    const std::uint8_t* const bytes = file.data();
    const std::size_t size = file.size();
    // The halfword whose opcode byte is at odd offset at: its anchored patterns, compared whole.
    // Most halfwords leave at the bitmap; the rest is out of the loop's way.
    auto compare = [&](std::uint16_t halfword, std::size_t low) __attribute__((noinline))
    {
        for (std::uint32_t e = index.first[halfword]; e < index.first[halfword + 1u]; ++e) {
            const Index::Entry& entry = index.entries[e];
            if (low < entry.anchorAt) {
                continue;
            }
            const std::size_t start = low - entry.anchorAt;
            const BytePattern& pattern = m_patterns[entry.pattern];
            if (start + pattern.length > size ||
                (load64(bytes + start, size - start) & entry.quickMask) != entry.quickBytes ||
                !pattern.matches(bytes + start)) {
                continue;
            }
            out.push_back({entry.pattern, std::int64_t(start)});
        }
    };
    auto candidate = [&](std::size_t at) __attribute__((always_inline))
    {
        const std::uint16_t halfword = std::uint16_t(bytes[at - 1] | bytes[at] << 8);
        if ((index.anchors[halfword >> 6] >> (halfword & 63)) & 1) {
            compare(halfword, at - 1);
        }
    };
    std::size_t at = from;
#if defined(__SSE2__)
    switch (index.opcodes.size()) {
    case 1:
        at = scanBlocks<1>(bytes, at, to, index.opcodes.data(), candidate);
        break;
    case 2:
        at = scanBlocks<2>(bytes, at, to, index.opcodes.data(), candidate);
        break;
    case 3:
        at = scanBlocks<3>(bytes, at, to, index.opcodes.data(), candidate);
        break;
    case 4:
        at = scanBlocks<4>(bytes, at, to, index.opcodes.data(), candidate);
        break;
    default:
        break;
    }
#endif
    for (at |= 1; at < to; at += 2) {
        if (std::find(index.opcodes.begin(), index.opcodes.end(), bytes[at]) !=
            index.opcodes.end()) {
            candidate(at);
        }
    }
}

std::vector<RoutineMatch> RoutineSearch::find(std::span<const std::uint8_t> file,
                                              const Alongside& alongside) const
{
    // Large images are searched in parts at once, each part's anchors in its own range (a
    // signature may run on into the next part); a part in stretches small enough to stay in the
    // cache for what is looked at alongside.
    constexpr std::size_t kStretch = 64 * 1024;
    std::vector<std::vector<RoutineMatch>> found(PartsFor(file.size()));
    InParts(file.size(), 64, [&](std::size_t part, std::size_t from, std::size_t to) {
        if (!alongside) {
            scan(file, from, to, found[part]);
            return;
        }
        for (std::size_t at = from; at < to; at += kStretch) {
            const std::size_t end = std::min(to, at + kStretch);
            scan(file, at, end, found[part]);
            alongside(part, at, end);
        }
    });
    std::vector<RoutineMatch> matches;
    for (const std::vector<RoutineMatch>& part : found) {
        matches.insert(matches.end(), part.begin(), part.end());
    }
    std::sort(matches.begin(), matches.end(), [](const RoutineMatch& a, const RoutineMatch& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.pattern < b.pattern;
    });
    return matches;
}

} // namespace rom
