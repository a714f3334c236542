// Tests of the search for a run of bytes at even offsets: it finds what a plain comparison at
// every even offset finds, across the parts a large file is searched in, and nothing at odd
// offsets or running past the end of the file.

#include "rom/even_search.h"

#include "rom/whole_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace rom {
namespace {

std::vector<std::int64_t> plainSearch(const std::vector<std::uint8_t>& file,
                                      const std::vector<std::uint8_t>& needle)
{
    std::vector<std::int64_t> found;
    for (std::size_t at = 0; !needle.empty() && at + needle.size() <= file.size(); at += 2) {
        if (std::memcmp(&file[at], needle.data(), needle.size()) == 0) {
            found.push_back(std::int64_t(at));
        }
    }
    return found;
}

struct SearchCase {
    const char* name;
    std::size_t fileBytes;
    std::vector<std::uint8_t> needle;

    friend void PrintTo(const SearchCase& row, std::ostream* out) { *out << row.name; }
};

class EvenSearchTest : public ::testing::TestWithParam<SearchCase> {};

TEST_P(EvenSearchTest, FindsWhatAComparisonAtEveryEvenOffsetFinds)
{
    const SearchCase& row = GetParam();
    std::mt19937 random(11);
    // Few distinct bytes, so that near misses of the first halfwords are common.
    std::vector<std::uint8_t> file(row.fileBytes);
    for (std::uint8_t& b : file) {
        b = std::uint8_t(random() % 4 == 0 ? 0x0F : random() % 3);
    }
    auto plant = [&](std::size_t at) {
        if (at + row.needle.size() <= file.size()) {
            std::memcpy(&file[at], row.needle.data(), row.needle.size());
        }
    };
    // Where the parts meet (a match that begins in one and ends in the next), at odd offsets,
    // overlapping, at the very start and end of the file, and one cut off by the end.
    const std::size_t parts = PartsFor(file.size());
    for (std::size_t part = 1; part < parts; ++part) {
        const std::size_t border = part * (file.size() / parts);
        for (const std::size_t at : {border - 2, border - 1, border, border + 1, border - 16}) {
            plant(at & ~std::size_t(1));
            plant(at | 1);
        }
    }
    for (int planted = 0; planted < 300; ++planted) {
        plant(random() % file.size());
    }
    plant(0);
    plant(1000);
    plant(1002);
    plant(file.size() - row.needle.size());
    if (row.needle.size() > 1) {
        const std::size_t at = (file.size() - row.needle.size() + 2) & ~std::size_t(1);
        std::memcpy(&file[at], row.needle.data(), file.size() - at);
    }
    EXPECT_EQ(FindAtEvenOffsets(file, row.needle), plainSearch(file, row.needle));
}

INSTANTIATE_TEST_SUITE_P(
    Needles, EvenSearchTest,
    ::testing::Values(
        // The HM move list of a game: eight moves and 0xFFFF, in a file searched in parts.
        SearchCase{"HmListInParts",
                   12 * 1024 * 1024 + 6,
                   {0x0F, 0x00, 0x13, 0x00, 0x39, 0x00, 0x46, 0x00, 0x94, 0x00, 0xF9, 0x00, 0x7F,
                    0x00, 0x23, 0x01, 0xFF, 0xFF}},
        SearchCase{"RepeatedHalfwords", 9 * 1024 * 1024, {0x0F, 0x00, 0x0F, 0x00, 0x0F, 0x00}},
        SearchCase{"SmallFile", 4099, {0x0F, 0x01, 0x02, 0x00, 0x01}},
        SearchCase{"ThreeBytes", 70000, {0x0F, 0x00, 0x01}},
        SearchCase{"OneHalfword", 70000, {0x0F, 0x02}}, SearchCase{"OneByte", 5000, {0x0F}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EvenSearchEdgeTest, FindsNothingForAnEmptyNeedleOrOneLongerThanTheFile)
{
    const std::vector<std::uint8_t> file(64, 0x0F);
    EXPECT_TRUE(FindAtEvenOffsets(file, {}).empty());
    EXPECT_TRUE(FindAtEvenOffsets(file, std::vector<std::uint8_t>(66, 0x0F)).empty());
    EXPECT_TRUE(FindAtEvenOffsets({}, std::vector<std::uint8_t>{0x0F}).empty());
    EXPECT_EQ(FindAtEvenOffsets(file, std::vector<std::uint8_t>(64, 0x0F)),
              std::vector<std::int64_t>{0});
}

} // namespace
} // namespace rom
