/*
 * Turns a set of byte signatures into an index keyed by 16-bit halfword, then scans a file for
 * those halfwords and compares the signatures anchored on them. The constructor picks an anchor
 * for each pattern it can, gathers the opcode bytes to look for, and fills the index. Scanning
 * only reads that index, so the parts of a large file can share it. Each part collects its own
 * matches, and find joins and sorts them.
 */
#include "rom/routine_search.h"

#include "rom/whole_file.h"

#include <algorithm>
#include <cstring>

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

// Near the end of the file fewer than eight bytes are copied and the rest stay zero, so the load
// stays within the buffer. Byte order is the machine's own, as it is for the quick values copied
// from the patterns, so the two can be compared directly.
std::uint64_t load64(const std::uint8_t* at, std::size_t available)
{
    std::uint64_t value = 0;
    std::memcpy(&value, at, std::min<std::size_t>(8, available));
    return value;
}

// The opcodes most signatures can anchor on: push {..., lr} opens nearly every routine that
// calls another, bx ends the small ones.
constexpr std::uint8_t kPreferredOpcodes[] = {0xB5, 0x47};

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
        // A wildcard leaves both its byte and its mask zero; matches relies on this, since it
        // compares the masked input with the stored byte. A half wildcard such as "?5" fails at
        // hexDigit instead.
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

// The caller must ensure that length bytes can be read. An empty pattern matches anywhere.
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
        // The first eight bytes of the pattern and of its mask. Past the end of a shorter pattern
        // both are zero, so those bytes always agree.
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
        // An opcode already looked for is preferred, because each new one adds to what the pass
        // must stop at. Steps of two keep the anchor at an even offset in the pattern, so an even
        // anchor in the file means an even start.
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
        // The second byte is the high one: 10 B5 gives 0xB510, which is bit 16 of bitmap word 724.
        const std::uint16_t halfword = std::uint16_t(pattern.bytes[std::size_t(chosen)] |
                                                     pattern.bytes[std::size_t(chosen) + 1] << 8);
        anchors.push_back({halfword, entry});
        index.anchors[halfword >> 6] |= std::uint64_t(1) << (halfword & 63);
    }
    std::stable_sort(anchors.begin(), anchors.end(),
                     [](const Anchor& a, const Anchor& b) { return a.halfword < b.halfword; });
    // One slot more than there are halfwords, so that first[h + 1] exists for 0xFFFF too. Counts
    // go in one slot late, and the running sum turns them into starts: two entries for 0x4770 and
    // one for 0xB510 give starts 0 and 2, and an end of 3.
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

// Defined here because destroying the unique_ptr needs the complete Index.
RoutineSearch::~RoutineSearch() = default;

void RoutineSearch::scan(std::span<const std::uint8_t> file, std::size_t from, std::size_t to,
                         std::vector<RoutineMatch>& out, std::vector<AddressWord>* addresses,
                         std::vector<std::uint32_t>* endMarks) const
{
    const Index& index = *m_index;
    const std::uint8_t* const bytes = file.data();
    const std::size_t size = file.size();
    // The halfword whose opcode byte is at odd offset at: its anchored patterns, compared whole.
    // Most halfwords leave at the bitmap.
    auto compare = [&](std::uint16_t halfword, std::size_t low) {
        for (std::uint32_t e = index.first[halfword]; e < index.first[halfword + 1u]; ++e) {
            const Index::Entry& entry = index.entries[e];
            // The pattern would begin before the file does.
            if (low < entry.anchorAt) {
                continue;
            }
            const std::size_t start = low - entry.anchorAt;
            const BytePattern& pattern = m_patterns[entry.pattern];
            // The length check must come first, since matches has no bound of its own. It is
            // against the file's size, not the end of the range.
            if (start + pattern.length > size ||
                (load64(bytes + start, size - start) & entry.quickMask) != entry.quickBytes ||
                !pattern.matches(bytes + start)) {
                continue;
            }
            out.push_back({entry.pattern, std::int64_t(start)});
        }
    };
    // A stretch at a time: the opcodes found in it, and the landmarks with them, in one loop over
    // its bytes; then the halfwords of those opcodes, while the stretch is in the cache.
    constexpr std::size_t kStretch = 16 * 1024;
    std::vector<std::uint32_t> opcodes;
    opcodes.reserve(kStretch / 2);
    for (std::size_t at = from; at < to; at += kStretch) {
        const std::size_t end = std::min(to, at + kStretch);
        opcodes.clear();
        NoteStretch(file, at, end, {addresses, endMarks, index.opcodes, &opcodes});
        for (const std::uint32_t opcode : opcodes) {
            const std::uint16_t halfword = std::uint16_t(bytes[opcode - 1] | bytes[opcode] << 8);
            if ((index.anchors[halfword >> 6] >> (halfword & 63)) & 1) {
                compare(halfword, opcode - 1u);
            }
        }
    }
}

std::vector<RoutineMatch> RoutineSearch::find(std::span<const std::uint8_t> file,
                                              Landmarks* landmarks) const
{
    // Large images are searched in parts at once, each part's anchors in its own range (a
    // signature may run on into the next part).
    std::vector<std::vector<RoutineMatch>> found(PartsFor(file.size()));
    InParts(file.size(), 64, [&](std::size_t part, std::size_t from, std::size_t to) {
        scan(file, from, to, found[part], landmarks ? &landmarks->addresses[part] : nullptr,
             landmarks ? &landmarks->endMarks[part] : nullptr);
    });
    std::vector<RoutineMatch> matches;
    for (const std::vector<RoutineMatch>& part : found) {
        matches.insert(matches.end(), part.begin(), part.end());
    }
    // Matches are found in order of anchor, not of start: one starting at 0x100 but anchored 8
    // bytes in turns up after one starting at 0x104 and anchored at its first byte.
    std::sort(matches.begin(), matches.end(), [](const RoutineMatch& a, const RoutineMatch& b) {
        return a.offset != b.offset ? a.offset < b.offset : a.pattern < b.pattern;
    });
    return matches;
}

} // namespace rom
