/*
 * Checks demo images from outside: one test reads header bytes straight from the built vector,
 * another writes a file and reads its tables back through the ROM readers, and the last two expect
 * RomError for an existing target and for unusable layouts.
 */
#include "rom/demo/demo_rom.h"
#include "rom/game_text.h"
#include "rom/hex_functions.h"
#include "rom/move_table.h"
#include "rom/profile_locator.h"
#include "rom/testing/temp_dir.h"

#include <gtest/gtest.h>
#include <numeric>

namespace rom {
namespace {

using testing::ReadFile;
using testing::TempDir;

TEST(DemoRom, HeaderIsValid)
{
    demo::DemoRomLayout layout;
    layout.gameCode = "AXVE";
    layout.revision = 1;
    layout.nameOffset = 2065221;
    layout.tmOffset = 3630364;
    const std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
    ASSERT_EQ(image.size(), std::size_t(demo::kDemoRomSize));
    EXPECT_EQ(std::string(image.begin() + 0xA0, image.begin() + 0xAC), "POKEMON RUBY");
    EXPECT_EQ(std::string(image.begin() + 0xAC, image.begin() + 0xB0), "AXVE");
    EXPECT_EQ(std::string(image.begin() + 0xB0, image.begin() + 0xB2), "01");
    EXPECT_EQ(image[0xB2], 0x96);
    EXPECT_EQ(image[kRevisionOffset], 1);
    // The end is exclusive, so the sum covers 0xA0 to 0xBC and leaves out the checksum byte
    // itself. A sum of 0x300 would need 0xE7, as 0x300 + 0xE7 + 0x19 = 0x400.
    const int sum = std::accumulate(image.begin() + 0xA0, image.begin() + 0xBD, 0);
    EXPECT_EQ(image[0xBD], (-sum - 0x19) & 0xFF);
    // The check a cartridge loader performs: the bytes 0xA0..0xBD plus 0x19 sum to 0 mod 256.
    EXPECT_EQ((sum + image[0xBD] + 0x19) & 0xFF, 0);
}

TEST(DemoRom, TablesSitAtTheLayoutsOffsets)
{
    TempDir dir;
    const demo::DemoRomLayout layout;
    demo::WriteDemoRom(dir / "rom.gba", layout);
    const auto rom = dir / "rom.gba";
    EXPECT_EQ(ReadGameCode(rom), "BPRE");
    // nameOffset is the record of move 1, so the placeholder for move 0 lies one 13-byte record
    // before it.
    EXPECT_EQ(ReadHexBytes(rom, layout.nameOffset - kRecordLength, kRecordLength),
              "AEFF00000000000000000000"
              "00");
    for (std::size_t k = 0; k < demo::DemoMoveNames().size(); ++k) {
        const std::int32_t record = layout.nameOffset + std::int32_t(k) * kRecordLength;
        EXPECT_EQ(DecodeGameText(ReadHexBytes(rom, record, kRecordLength)),
                  demo::DemoMoveNames()[k]);
    }
    // POUND, ended by FF and padded with 00.
    EXPECT_EQ(ReadHexBytes(rom, layout.nameOffset, kRecordLength), "CAC9CFC8BEFF000000000000"
                                                                   "00");
    for (std::size_t i = 0; i < demo::DemoTmMoves().size(); ++i) {
        const std::string entry = ReadHexBytes(rom, layout.tmOffset + std::int32_t(2 * i), 2);
        // Entries are little-endian, so the two pairs of hex digits are swapped before parsing:
        // "0801" becomes "0108", which is 264.
        EXPECT_EQ(std::stoul(entry.substr(2, 2) + entry.substr(0, 2), nullptr, 16),
                  demo::DemoTmMoves()[i])
            << i;
    }
    // 50 TMs followed by 8 HMs.
    EXPECT_EQ(demo::DemoTmMoves().size(), 58u);
    // The names start at move 1, so index 175 is move 176.
    EXPECT_EQ(demo::DemoMoveNames()[175], "CONVERSION 2");
}

TEST(DemoRom, RefusesToOverwrite)
{
    TempDir dir;
    testing::WriteFile(dir / "rom.gba", std::string("keep"));
    EXPECT_THROW(demo::WriteDemoRom(dir / "rom.gba", demo::DemoRomLayout{}), RomError);
    // The throw alone would not show that the old content survived.
    EXPECT_EQ(ReadFile(dir / "rom.gba"), "keep");
}

// The layout is reset between cases so that each has a single thing wrong with it.
TEST(DemoRom, RefusesLayoutsThatDoNotFit)
{
    demo::DemoRomLayout layout;
    // Ten bytes remain before the end of the image, while 58 two-byte entries need 116.
    layout.tmOffset = demo::kDemoRomSize - 10;
    EXPECT_THROW(demo::BuildDemoRom(layout), RomError);
    layout = demo::DemoRomLayout{};
    // 100 bytes in is inside the eighth 13-byte name record, so the two tables overlap.
    layout.tmOffset = layout.nameOffset + 100;
    EXPECT_THROW(demo::BuildDemoRom(layout), RomError);
    layout = demo::DemoRomLayout{};
    layout.gameCode = "B/RE";
    EXPECT_THROW(demo::BuildDemoRom(layout), RomError);
}

} // namespace
} // namespace rom
