// Tests of the one-pass signature search: it finds what a plain comparison at every even offset
// finds, masked bytes included, and nothing at odd offsets or past the end of the file.

#include "rom/routine_search.h"

#include <gtest/gtest.h>

#include <random>

namespace rom {
namespace {

std::vector<RoutineMatch> plainSearch(const std::vector<BytePattern>& patterns,
                                      const std::vector<std::uint8_t>& file)
{
    std::vector<RoutineMatch> matches;
    for (std::size_t at = 0; at < file.size(); at += 2) {
        for (std::uint32_t p = 0; p < patterns.size(); ++p) {
            if (at + patterns[p].length <= file.size() && patterns[p].matches(&file[at])) {
                matches.push_back({p, std::int64_t(at)});
            }
        }
    }
    return matches;
}

TEST(RoutineSearchTest, ParsesHexadecimalPairsAndMasks)
{
    const BytePattern pattern = BytePattern::Parse("F0B5 ??4F");
    ASSERT_EQ(pattern.length, 4);
    EXPECT_EQ(pattern.bytes[1], 0xB5);
    EXPECT_EQ(pattern.mask[2], 0x00);
    EXPECT_EQ(pattern.mask[3], 0xFF);
    for (const char* bad : {"", "F0B", "F0G5", "F0?5"}) {
        EXPECT_EQ(BytePattern::Parse(bad).length, 0) << bad;
    }
}

TEST(RoutineSearchTest, FindsWhatAComparisonAtEveryEvenOffsetFinds)
{
    // Patterns anchored on push, on bx, and on an opcode of their own; some masked, one masked
    // in its first byte; two sharing their first eight bytes.
    const std::vector<BytePattern> patterns = {
        BytePattern::Parse("F0B54F464646C0B4151C0006000E8046"),
        BytePattern::Parse("F0B54F464646C0B4????0006000E8047"),
        BytePattern::Parse("??B5????00????????????43??48??18??????1C0221??1C"),
        BytePattern::Parse("0004034940180349C00B401800887047"),
        BytePattern::Parse("0A21??????22"),
    };
    std::mt19937 random(7);
    std::vector<std::uint8_t> file(1 << 16);
    // Few distinct bytes, so that anchors and near misses are common.
    const std::uint8_t alphabet[] = {0x00, 0x47, 0xB5, 0xF0, 0x4F, 0x46, 0x21, 0x0A, 0x22};
    for (std::uint8_t& b : file) {
        b = alphabet[random() % std::size(alphabet)];
    }
    for (int planted = 0; planted < 200; ++planted) {
        const BytePattern& pattern = patterns[random() % patterns.size()];
        // Odd places too, where nothing may be found.
        const std::size_t at = random() % (file.size() - 40);
        for (std::size_t i = 0; i < pattern.length; ++i) {
            if (pattern.mask[i] != 0) {
                file[at + i] = pattern.bytes[i];
            }
        }
    }
    // One at the very end, one cut off by it.
    const BytePattern& last = patterns[4];
    for (std::size_t i = 0; i < last.length; ++i) {
        file[file.size() - last.length + i] = last.mask[i] ? last.bytes[i] : 0x99;
    }
    const RoutineSearch search(patterns);
    const std::vector<RoutineMatch> expected = plainSearch(patterns, file);
    EXPECT_EQ(search.find(file), expected);
    EXPECT_GT(expected.size(), 100u);
    const std::vector<std::uint8_t> cut(file.begin(), file.end() - 1);
    EXPECT_EQ(search.find(cut), plainSearch(patterns, cut));
}

} // namespace
} // namespace rom
