/*
 * Runs the move name reader, the TM entry functions and the profile's table offsets against a
 * small ROM image that SetUp writes into a temporary folder before each fixture test. Names come
 * back either as a list or one at a time through a callback, and the callback form shows what was
 * delivered before a failure. The write tests compute an entry's offset, write a move number there
 * and compare the file's bytes before and after.
 */
#include "rom/demo_rom.h"
#include "rom/hex_functions.h"
#include "rom/move_table.h"
#include "rom/tests/temp_dir.h"

#include <gtest/gtest.h>

namespace rom {
namespace {

using testing::DifferingBytes;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A small image with a name table at 16 and a TM table at 200.
class MoveTableTest : public ::testing::Test {
protected:
    static constexpr std::int32_t kNames = 16;
    static constexpr std::int32_t kTms = 200;

    void SetUp() override
    {
        // The filler 0x11 has no character and differs from each byte the write cases store, so
        // stray filler adds nothing to a name and a written byte shows up as a change.
        std::string bytes(kTms + 2 * kTmCount, '\x11');
        // The first two records need the explicit length 13, because a plain literal would end at
        // its first zero byte. 0xFF ends a name: the second record is empty although letters
        // follow it, and the third has no 0xFF, so only the record length stops it.
        const std::string records[] = {
            std::string("\xC8\xC9\xFF\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 13), // NO
            std::string("\xFF\xBB\xBB\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 13), // empty
            std::string(13, '\xBC'),                                                 // 13 x B
        };
        for (int k = 0; k < 3; ++k) {
            bytes.replace(kNames + 13 * k, 13, records[k]);
        }
        WriteFile(m_rom, bytes);
    }

    // Must stay declared before m_rom, whose initializer uses it; members are initialized in
    // declaration order.
    TempDir m_dir;
    std::filesystem::path m_rom = m_dir / "rom.gba";
};

TEST_F(MoveTableTest, ListsOneNamePerRecordUpToTheLastRecord)
{
    // The last argument is the index of the last record, not a count: 2 yields three names, 0
    // yields one and -1 yields none.
    EXPECT_EQ(ReadMoveNames(m_rom, kNames, 13, 2),
              (std::vector<std::string>{"NO", "", "BBBBBBBBBBBBB"}));
    EXPECT_EQ(ReadMoveNames(m_rom, kNames, 13, 0), std::vector<std::string>{"NO"});
    EXPECT_TRUE(ReadMoveNames(m_rom, kNames, 13, -1).empty());
}

TEST_F(MoveTableTest, RecordBeyondTheAddressableRangeFailsAfterTheNamesBeforeIt)
{
    EXPECT_THROW(ReadMoveNames(m_rom, 2147483600, 13, 10), RomError);
    std::vector<std::string> names;
    // Records 0..3 start below 2^31, record 4 does not.
    const NameTablePlace place{2147483600.0, 13.0, 13, 10};
    EXPECT_THROW(ReadMoveNames(m_rom, place, [&](std::string name) { names.push_back(name); }),
                 RomError);
    // Record 3 starts at 2147483600 + 39 = 2147483639, still below 2^31 = 2147483648; record 4
    // would start at 2147483652. The four names are blanks because those places lie far past the
    // end of the file.
    EXPECT_EQ(names, std::vector<std::string>(4, std::string(13, ' ')));
}

TEST_F(MoveTableTest, RecordsLieAtRoundedMultiplesOfTheStride)
{
    std::vector<std::string> names;
    // 16 + 13.4 k rounds to 16, 29, 43: the third record starts one byte into "BBB...".
    const NameTablePlace place{16.0, 13.4, 13, 2};
    ReadMoveNames(m_rom, place, [&](std::string name) { names.push_back(name); });
    // The third name has 12 letters, not 13: reading 13 bytes from 43 takes the B's at 43 to 54
    // and then the filler at 55, which adds no character.
    EXPECT_EQ(names, (std::vector<std::string>{"NO", "", "BBBBBBBBBBBB"}));
}

TEST_F(MoveTableTest, BytesOutsideTheFileReadAsZeros)
{
    const std::int32_t lastByte = std::int32_t(ReadFile(m_rom).size()) - 1;
    // 0x00 is a space; the file's last byte, 0x11, has no character.
    EXPECT_EQ(ReadMoveNames(m_rom, -13, 13, 0), std::vector<std::string>{std::string(13, ' ')});
    EXPECT_EQ(ReadMoveNames(m_rom, lastByte, 13, 0),
              std::vector<std::string>{std::string(12, ' ')});
    // A missing file is no error here: it reads like an empty one, so records 0 and 1 of length 2
    // each give two blanks.
    EXPECT_EQ(ReadMoveNames(m_dir / "missing.gba", 0, 2, 1),
              (std::vector<std::string>{"  ", "  "}));
}

TEST_F(MoveTableTest, EntryOffsets)
{
    // TM numbers count from 1 and an entry takes two bytes, so entry 50 lies at 200 + 2 * 49 =
    // 298. Entry 2 of a table at 2147483647 would pass the 32-bit range and is refused.
    EXPECT_EQ(TmEntryOffset(kTms, 1), kTms);
    EXPECT_EQ(TmEntryOffset(kTms, 50), kTms + 98);
    EXPECT_THROW(TmEntryOffset(2147483647, 2), RomError);
}

struct EntryCase {
    const char* name;
    std::uint16_t move;
    std::uint8_t low;
    std::uint8_t high;
};

// Takes the parameter interface rather than TestWithParam, which would bring in a second
// ::testing::Test base beside the one from MoveTableTest.
class WriteTmEntryTest : public MoveTableTest, public ::testing::WithParamInterface<EntryCase> {};

TEST_P(WriteTmEntryTest, WritesLowThenHighByteAndNothingElse)
{
    const std::string before = ReadFile(m_rom);
    const std::int32_t entry = TmEntryOffset(kTms, 50);
    WriteTmEntry(m_rom, entry, GetParam().move);
    const std::string after = ReadFile(m_rom);
    for (const std::size_t position : DifferingBytes(before, after)) {
        EXPECT_TRUE(position == std::size_t(entry) || position == std::size_t(entry) + 1)
            << position;
    }
    // The loop above would also pass if nothing had been written, so the two bytes are checked by
    // value as well.
    EXPECT_EQ(std::uint8_t(after[entry]), GetParam().low);
    EXPECT_EQ(std::uint8_t(after[entry + 1]), GetParam().high);
    EXPECT_EQ(ReadTmEntry(m_rom, entry), GetParam().move);
}

// 255 and 256 sit on either side of the carry into the high byte; 354 is 0x0162, stored as 0x62
// then 0x01.
INSTANTIATE_TEST_SUITE_P(Cases, WriteTmEntryTest,
                         ::testing::Values(EntryCase{"Thirteen", 13, 0x0D, 0x00},
                                           EntryCase{"TwoFiftyFive", 255, 0xFF, 0x00},
                                           EntryCase{"TwoFiftySix", 256, 0x00, 0x01},
                                           EntryCase{"LastMove", 354, 0x62, 0x01},
                                           EntryCase{"NoMove", 0, 0x00, 0x00}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MoveTableTest, EntryWhoseHighByteIsPastTheEndIsRefusedWhole)
{
    const std::string before = ReadFile(m_rom);
    const std::int32_t lastByte = std::int32_t(before.size()) - 1;
    // The low byte of 300 would still fit at the last position, but the high byte would not. The
    // write must fail before touching the file, or half an entry would be left behind.
    EXPECT_THROW(WriteTmEntry(m_rom, lastByte, 300), RomError);
    EXPECT_EQ(ReadFile(m_rom), before);
}

TEST_F(MoveTableTest, TableOffsetsComeFromTheProfile)
{
    WriteFile(m_dir / "p.ini", std::string("[Nameoffset]\r\noffset=&H10\r\n[Dataoffset]\r\n"
                                           "offset= 200 \r\n"));
    const TableOffsets offsets = ReadTableOffsets(m_dir / "p.ini");
    EXPECT_EQ(offsets.nameOffset, 16);
    EXPECT_EQ(offsets.tmOffset, 200);
    // A value that is no number and a section that is absent both come back as nullopt, without an
    // exception.
    WriteFile(m_dir / "q.ini", std::string("[Nameoffset]\r\noffset=x\r\n"));
    EXPECT_EQ(ReadTableOffsets(m_dir / "q.ini").nameOffset, std::nullopt);
    EXPECT_EQ(ReadTableOffsets(m_dir / "q.ini").tmOffset, std::nullopt);
}

} // namespace
} // namespace rom
