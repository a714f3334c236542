/*
 * Compares two images and measures runs of equal bytes for the patch writers. NextDifference does
 * the searching, and DifferingRanges calls it again from the end of each stretch it finds.
 */
#include "app/patching/byte_runs.h"

#include <algorithm>
#include <cstring>

namespace patching {

std::size_t NextDifference(ByteView source, ByteView target, std::size_t from, std::size_t end)
{
    const std::size_t common = std::min({source.size(), target.size(), end});
    std::size_t i = from;
    constexpr std::size_t kWord = sizeof(std::uint64_t);
    // A block of 32 bytes that differs is left to the byte loop below, which finds the exact
    // position.
    while (i + 4 * kWord <= common &&
           std::memcmp(source.data() + i, target.data() + i, 4 * kWord) == 0) {
        i += 4 * kWord;
    }
    for (; i < common; ++i) {
        if (source[i] != target[i]) {
            return i;
        }
    }
    // std::max matters when from already lies past the shorter image: the search must not step
    // back.
    for (i = std::max(i, common); i < end; ++i) {
        const std::uint8_t s = i < source.size() ? source[i] : 0;
        const std::uint8_t t = i < target.size() ? target[i] : 0;
        if (s != t) {
            return i;
        }
    }
    return end;
}

std::vector<ByteRange> DifferingRanges(ByteView a, ByteView b)
{
    std::vector<ByteRange> ranges;
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while ((i = NextDifference(a, b, i, common)) < common) {
        std::size_t end = i + 1;
        while (end < common && a[end] != b[end]) {
            ++end;
        }
        ranges.push_back({i, end - i});
        i = end;
    }
    // The longer image's tail is a range of its own, even when the last differing stretch ends
    // right where it begins.
    if (a.size() != b.size()) {
        ranges.push_back({common, std::max(a.size(), b.size()) - common});
    }
    return ranges;
}

std::size_t RunLength(ByteView bytes, std::size_t from, std::size_t limit)
{
    // Counting starts with bytes[from] itself, so from must be a valid index and the result is at
    // least 1.
    std::size_t length = 1;
    while (length < limit && from + length < bytes.size() && bytes[from + length] == bytes[from]) {
        ++length;
    }
    return length;
}

} // namespace patching
