// Tests of the landmarks one pass over a file notes: every aligned word that is a GBA address
// inside the file and every even place where a run of 0xFFFF halfwords begins, and the odd places
// of the bytes a search wants, as a plain look at each place finds them, however the file is cut
// into stretches.

#include "rom/whole_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace rom {
namespace {

// Puts four bytes together low byte first, as the GBA stores words. The caller makes sure that at
// + 4 does not pass the end of the file.
std::uint32_t wordAt(const std::vector<std::uint8_t>& file, std::size_t at)
{
    return std::uint32_t(file[at]) | std::uint32_t(file[at + 1]) << 8 |
           std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 3]) << 24;
}

// Tells whether the halfword at this offset is 0xFFFF. It reads two bytes, so at + 1 has to lie
// inside the file.
bool markAt(const std::vector<std::uint8_t>& file, std::size_t at)
{
    return file[at] == 0xFF && file[at + 1] == 0xFF;
}

struct LandmarkCase {
    // Becomes the last part of the test's name, so it may hold letters and digits but no spaces.
    const char* name;
    std::size_t fileBytes;
    // The stretches the file is noted in, each this long but the last.
    std::size_t stretch;

    // GoogleTest finds this by argument-dependent lookup and prints the row's name in its messages
    // instead of the raw bytes of the struct.
    friend void PrintTo(const LandmarkCase& row, std::ostream* out) { *out << row.name; }
};

class LandmarksTest : public ::testing::TestWithParam<LandmarkCase> {};

// Runs of 0xFF of every length, addresses just inside and just outside the file, and noise.
std::vector<std::uint8_t> landmarkFile(std::size_t bytes)
{
    // A fixed seed, so that each run and both tests work on the same bytes for a given size.
    std::mt19937 random(5);
    std::vector<std::uint8_t> file(bytes);
    for (std::size_t at = 0; at < file.size();) {
        // Kind 0 writes a run of 0xFF, kind 1 a run of 0x08, the top byte of a ROM address, and
        // the other two write noise. Runs are 1 to 9 bytes long, so they begin and end at odd as
        // well as even offsets.
        const unsigned kind = random() % 4;
        const std::size_t run = 1 + random() % 9;
        for (std::size_t k = 0; k < run && at < file.size(); ++k, ++at) {
            file[at] = kind == 0 ? 0xFF : kind == 1 ? 0x08 : std::uint8_t(random());
        }
        // An address is laid just where a whole aligned word fits, as no other place counts as a
        // landmark. Half of them point inside the file, the rest to its end or up to 3 bytes past
        // it, where a comparison off by one would show.
        if (kind == 2 && at % 4 == 0 && at + 4 <= file.size()) {
            const std::uint32_t address =
                0x08000000u + std::uint32_t(random() % 2 == 0 ? random() % file.size()
                                                              : file.size() + random() % 4);
            for (int b = 0; b < 4; ++b) {
                file[at + std::size_t(b)] = std::uint8_t(address >> (8 * b));
            }
            // Steps over the word just written, so that the next run does not overwrite it.
            at += 4;
        }
    }
    return file;
}

// The expected landmarks come from looking at every place in turn. NoteStretch must then give the
// same ones in the same order, for each way of comparing and however the file is cut.
TEST_P(LandmarksTest, NoteWhatALookAtEachPlaceFinds)
{
    const LandmarkCase& row = GetParam();
    const std::vector<std::uint8_t> file = landmarkFile(row.fileBytes);
    std::vector<std::pair<std::uint32_t, std::uint32_t>> expectedAddresses;
    std::vector<std::uint32_t> expectedMarks;
    for (std::size_t at = 0; at + 4 <= file.size(); at += 4) {
        // Unsigned subtraction lets one comparison check both ends: a word below the base wraps to
        // a huge number, such as 0x07FFFFFF to 0xFFFFFFFF, and fails the test against the size.
        const std::uint32_t target = wordAt(file, at) - 0x08000000u;
        if (target < file.size()) {
            expectedAddresses.emplace_back(target, std::uint32_t(at));
        }
    }
    for (std::size_t at = 0; at + 2 <= file.size(); at += 2) {
        // A run is noted once, at its first even halfword. With 0xFF in bytes 3 to 8, the
        // halfwords at 4 and 6 are marks and the one at 2 is not, so just 4 is expected.
        if (markAt(file, at) && (at == 0 || !markAt(file, at - 2))) {
            expectedMarks.push_back(std::uint32_t(at));
        }
    }
    // Guards against a test file without landmarks, on which two empty lists would agree.
    EXPECT_FALSE(expectedAddresses.empty());
    EXPECT_FALSE(expectedMarks.empty());
    for (const Comparisons comparisons :
         {Comparisons::Widest, Comparisons::Sse2, Comparisons::OneByOne}) {
        SCOPED_TRACE("comparisons " + std::to_string(int(comparisons)));
        std::vector<AddressWord> addresses;
        std::vector<std::uint32_t> marks;
        // The same two vectors go through all stretches, so NoteStretch has to append to them. A
        // run of 0xFF that crosses a cut must not be noted again in the later stretch.
        for (std::size_t at = 0; at < file.size(); at += row.stretch) {
            NoteStretch(file, at, std::min(file.size(), at + row.stretch),
                        {&addresses, &marks, {}, nullptr}, comparisons);
        }
        std::vector<std::pair<std::uint32_t, std::uint32_t>> noted;
        for (const AddressWord& address : addresses) {
            noted.emplace_back(address.target, address.at);
        }
        EXPECT_EQ(noted, expectedAddresses);
        EXPECT_EQ(marks, expectedMarks);
    }
}

// The odd offsets of the bytes wanted, looked for in the same loop as the landmarks or alone, and
// for more bytes than the loop compares at once.
TEST_P(LandmarksTest, NoteTheOddBytesWantedWithTheLandmarksOrAlone)
{
    const LandmarkCase& row = GetParam();
    const std::vector<std::uint8_t> file = landmarkFile(row.fileBytes);
    // Several sets hold 0xFF or 0x08, bytes that also make up marks and addresses, so one byte may
    // have to count both as wanted and as part of a landmark.
    const std::vector<std::vector<std::uint8_t>> wantedSets = {
        {0xFF}, {0x08, 0xFF}, {0xB5, 0x47, 0x08}, {0x08, 0x09, 0xFF, 0x00}, {1, 2, 3, 0x08, 0xFF}};
    std::vector<AddressWord> alone;
    std::vector<std::uint32_t> aloneMarks;
    // The landmarks of the whole file in one call are the reference here: searching for bytes in
    // the same pass must not add, lose or reorder any.
    NoteLandmarks(file, 0, file.size(), alone, aloneMarks);
    for (const std::vector<std::uint8_t>& wanted : wantedSets) {
        std::vector<std::uint32_t> expected;
        // Starts at 1 and steps by 2, since a wanted byte at an even offset is not to be reported.
        for (std::size_t at = 1; at < file.size(); at += 2) {
            if (std::find(wanted.begin(), wanted.end(), file[at]) != wanted.end()) {
                expected.push_back(std::uint32_t(at));
            }
        }
        EXPECT_FALSE(expected.empty());
        for (const Comparisons comparisons :
             {Comparisons::Widest, Comparisons::Sse2, Comparisons::OneByOne}) {
            SCOPED_TRACE(std::to_string(wanted.size()) + " bytes wanted, comparisons " +
                         std::to_string(int(comparisons)));
            std::vector<AddressWord> addresses;
            std::vector<std::uint32_t> marks;
            std::vector<std::uint32_t> withLandmarks;
            std::vector<std::uint32_t> oddAlone;
            for (std::size_t at = 0; at < file.size(); at += row.stretch) {
                const std::size_t to = std::min(file.size(), at + row.stretch);
                // The first call asks for landmarks and wanted bytes together. The second passes
                // null for both landmark lists, so that the search for bytes runs on its own.
                NoteStretch(file, at, to, {&addresses, &marks, wanted, &withLandmarks},
                            comparisons);
                NoteStretch(file, at, to, {nullptr, nullptr, wanted, &oddAlone}, comparisons);
            }
            EXPECT_EQ(withLandmarks, expected);
            EXPECT_EQ(oddAlone, expected);
            EXPECT_EQ(marks, aloneMarks);
            // An ASSERT, because the loop below indexes addresses by the size of alone.
            ASSERT_EQ(addresses.size(), alone.size());
            for (std::size_t k = 0; k < alone.size(); ++k) {
                EXPECT_EQ(addresses[k].at, alone[k].at);
                EXPECT_EQ(addresses[k].target, alone[k].target);
            }
        }
    }
}

// The stretches begin at multiples of 4, so no aligned word is split by a cut. 68 is no multiple
// of 16 and puts the cuts at changing places against wide comparisons, while 4099 bytes in
// stretches of 4096 leave a last one of 3 bytes, too short for a word.
INSTANTIATE_TEST_SUITE_P(Files, LandmarksTest,
                         ::testing::Values(LandmarkCase{"Whole", 200000, 200000},
                                           LandmarkCase{"InStretches", 200000, 65536},
                                           LandmarkCase{"ShortStretches", 70001, 68},
                                           LandmarkCase{"OddSize", 4099, 4096},
                                           LandmarkCase{"Small", 301, 301}),
                         [](const auto& info) { return std::string(info.param.name); });

// Offset 0 has no halfword before it and must still begin a run. The 0 at byte 64 spoils the
// halfword there, so the second run begins at 66. The words of 0xFF lie far outside a file of 128
// bytes, hence no addresses.
TEST(LandmarksEdgeTest, AFileThatBeginsWithTheMarkHasARunAtZero)
{
    std::vector<std::uint8_t> file(128, 0xFF);
    file[64] = 0;
    std::vector<AddressWord> addresses;
    std::vector<std::uint32_t> marks;
    NoteLandmarks(file, 0, file.size(), addresses, marks);
    EXPECT_TRUE(addresses.empty());
    EXPECT_EQ(marks, (std::vector<std::uint32_t>{0, 66}));
}

} // namespace
} // namespace rom
