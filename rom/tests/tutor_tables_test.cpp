// Tests that the tutor tables of FireRed, LeafGreen and Emerald are found where the game's code
// points, read as the demo laid them, refused when they fail their checks, and written through
// the one save path changing exactly the bytes asked for; Ruby and Sapphire say they have none.

#include "rom/code_facts.h"
#include "rom/demo/demo_rom.h"
#include "rom/demo/demo_tutors.h"
#include "rom/gen3.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"
#include "rom/tmhm_compatibility.h"
#include "rom/tutor_tables.h"

#include <algorithm>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rom {
namespace {

using testing::DifferingBytes;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

class TutorTablesTest : public ::testing::Test {
protected:
    // Each call writes the image to the same path, so a later open() in a test replaces the file
    // of the one before. Tests that compare bytes on disk read m_rom again after a save.
    RomImage open(const std::vector<std::uint8_t>& image)
    {
        WriteFile(m_rom, image);
        return RomImage::Open(m_rom, {m_dir / "Data"});
    }

    // Has to stay declared above m_rom: members are initialised in the order they are declared,
    // and m_rom builds its path from this directory.
    TempDir m_dir;
    const std::filesystem::path m_rom = m_dir / "rom.gba";
};

// The demo ROM is built per version and its own layout functions give the expected moves and
// masks. The 354 passed to Read is the highest move number accepted, as the refused save of 355 in
// the last test shows.
TEST_F(TutorTablesTest, EveryTutorAndSpeciesMatchesWhatTheGameHolds)
{
    for (const RetailPlace& place : RetailPlaces()) {
        // The list has rows for other tables too. A version is taken up at its TutorMoves row, and
        // its compatibility row is looked up by version further down.
        if (place.table != FactTable::TutorMoves) {
            continue;
        }
        const std::string version =
            std::string(place.version.code) + std::to_string(place.version.revision);
        const demo::DemoRomLayout layout =
            demo::DemoLayoutOf(place.version.code, place.version.revision);
        const TutorTables tutors = TutorTables::Read(open(demo::BuildDemoRom(layout)), 354);
        // An ASSERT, since the lines below dereference the two places, which a table that was not
        // found need not have.
        ASSERT_TRUE(tutors.usable()) << version << ": " << tutors.problem();
        EXPECT_EQ(tutors.count(), place.records) << version;
        EXPECT_EQ(tutors.moves(), demo::DemoTutorMoves(layout)) << version;
        EXPECT_EQ(tutors.masks(), demo::DemoTutorCompatibility(layout)) << version;
        EXPECT_EQ(tutors.movesPlace()->offset, place.offset) << version;
        EXPECT_EQ(tutors.compatibilityPlace()->offset,
                  FindRetailPlace(place.version, FactTable::TutorCompatibility)->offset)
            << version;
        // Emerald has 30 tutors, whose bits need a mask of 4 bytes; the 15 of FireRed and
        // LeafGreen fit in 2.
        EXPECT_EQ(tutors.maskBytes(), place.version.code == "BPEE" ? 4 : 2) << version;
        // Both are found through the routines the demo lays where the version keeps them.
        EXPECT_THAT(tutors.movesPlace()->origin,
                    HasSubstr(place.version.code == "BPEE" ? "GetBattleFrontierTutorMoveIndex"
                                                           : "routine GetTutorMove"))
            << version;
        EXPECT_THAT(tutors.compatibilityPlace()->origin, HasSubstr("routine CanLearnTutorMove"))
            << version;
    }
    // A game without tutors does not make Read throw: it gives back tables that are not usable and
    // whose problem says why.
    for (const char* code : {"AXVE", "AXPD"}) {
        const TutorTables none =
            TutorTables::Read(open(demo::BuildDemoRom(demo::DemoLayoutOf(code, 1))), 354);
        EXPECT_FALSE(none.usable());
        EXPECT_THAT(none.problem(), HasSubstr("has no move tutors")) << code;
    }
}

// One way to spoil a good table: a single byte is overwritten, and the refusal has to contain the
// given words.
struct BrokenCase {
    const char* name;
    FactTable table;
    // Counted in bytes from the start of the table, not of the file; the test adds the table's
    // retail offset.
    std::size_t at;
    std::uint8_t byte;
    const char* says;
};

TEST_F(TutorTablesTest, ATableThatFailsItsCheckIsRefused)
{
    const demo::DemoRomLayout layout = demo::DemoLayoutOf("BPRE", 0);
    // Entry 4 is TUTOR05 and 2 * 4 + 1 its high byte: 0x7F there over the low byte 0x26 left in
    // place makes 0x7F26, which is 32550. In the last case 2 * 7 + 1 is the high byte of species
    // 7's 2-byte mask, where 0x80 sets bit 15, one past the bit 14 of TUTOR15.
    const BrokenCase cases[] = {
        {"a move past the move names", FactTable::TutorMoves, 2 * 4 + 1, 0x7F,
         "TUTOR05 holds 32550"},
        {"species 0 learning", FactTable::TutorCompatibility, 0, 0x01, "species 0 learns"},
        {"a bit past TUTOR15", FactTable::TutorCompatibility, 2 * 7 + 1, 0x80,
         "species 7 has a bit past TUTOR15"},
    };
    for (const BrokenCase& c : cases) {
        // Built anew for each case, so that a refusal can come from this case's byte alone.
        std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
        image[FindRetailPlace({"BPRE", 0}, c.table)->offset + c.at] = c.byte;
        const TutorTables tutors = TutorTables::Read(open(image), 354);
        EXPECT_FALSE(tutors.usable()) << c.name;
        EXPECT_THAT(tutors.problem(), HasSubstr(c.says)) << c.name;
    }
    // Pointers that disagree are no place, where no routine of the game's code says which.
    demo::DemoRomLayout withoutRoutines = demo::DemoLayoutOf("BPEE", 0);
    withoutRoutines.routines = false;
    std::vector<std::uint8_t> image = demo::BuildDemoRom(withoutRoutines);
    const RetailPlace& moves = *FindRetailPlace({"BPEE", 0}, FactTable::TutorMoves);
    // slots() gives the file offsets of the pointers to the table. Adding 2 to the low byte of the
    // second one makes it point two bytes further on than 0x61500C, so the pointers no longer
    // agree.
    image[moves.slots()[1]] += 2;
    const TutorTables disagreeing = TutorTables::Read(open(image), 354);
    EXPECT_FALSE(disagreeing.usable());
    EXPECT_THAT(disagreeing.problem(), HasSubstr("the game's pointers point to 0x61500C and"));
}

// A hack that moved a table and rewrote the routines' literals: the tables are read and written
// where the routines lead, and the retail place, left as it was, is neither.
TEST_F(TutorTablesTest, TheTablesAreReadAndWrittenWhereTheRoutinesLead)
{
    // One version with 2-byte masks and one with 4-byte masks, whose moves are reached through
    // different routines.
    for (const VersionId version : {VersionId{"BPGE", 1}, VersionId{"BPEE", 0}}) {
        const std::string name = std::string(version.code) + std::to_string(version.revision);
        const demo::DemoRomLayout layout = demo::DemoLayoutOf(version.code, version.revision);
        std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
        const RetailPlace& retail = *FindRetailPlace(version, FactTable::TutorMoves);
        // The copy lies in the free space at the end of the image, TUTOR01 teaching Pound there.
        const std::size_t copy = image.size() - 0x1000;
        std::copy_n(image.begin() + retail.offset, retail.bytes,
                    image.begin() + std::ptrdiff_t(copy));
        // Move 1 as a little-endian halfword. It marks the copy, so that moves()[0] below tells
        // whether the copy or the retail table was read.
        image[copy] = 1;
        image[copy + 1] = 0;
        int rewritten = 0;
        for (const RoutinePlace& routine : RoutinePlaces()) {
            // A routine does not name its table itself: its signature does, so both the version
            // and the signature's table have to match.
            if (routine.version == version &&
                CodeSignatures()[routine.signature].table == FactTable::TutorMoves) {
                const auto address = std::uint32_t(kRomAddressBase + std::int64_t(copy));
                // The literal is a GBA address, the ROM base plus the file offset, stored low byte
                // first.
                for (int i = 0; i < 4; ++i) {
                    image[routine.literal + std::size_t(i)] = std::uint8_t(address >> (8 * i));
                }
                ++rewritten;
            }
        }
        // If no literal had been rewritten, the code would still lead to the retail place and the
        // checks below would test nothing new.
        ASSERT_GT(rewritten, 0) << name;
        RomImage rom = open(image);
        TutorTables tutors = TutorTables::Read(rom, 354);
        ASSERT_TRUE(tutors.usable()) << name << ": " << tutors.problem();
        EXPECT_EQ(tutors.movesPlace()->offset, std::int64_t(copy)) << name;
        EXPECT_THAT(tutors.movesPlace()->origin, HasSubstr("routine")) << name;
        EXPECT_EQ(tutors.moves()[0], 1) << name;

        const std::string before = ReadFile(m_rom);
        tutors.saveMove(rom, 0, 58);
        // Going from move 1 to 58 changes the low byte alone, as both high bytes are 0. The one
        // differing offset being the copy's first byte also shows that the retail table was left
        // as it was.
        EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)), std::vector<std::size_t>{copy}) << name;
    }
}

// The file is read before and after each save, and the offsets that differ are compared with the
// ones worked out by hand. The saves build on each other, so before is taken again ahead of each
// step.
TEST_F(TutorTablesTest, EditsChangeExactlyTheirBytes)
{
    const demo::DemoRomLayout layout = demo::DemoLayoutOf("BPEE", 0);
    RomImage rom = open(demo::BuildDemoRom(layout));
    TutorTables tutors = TutorTables::Read(rom, 354);
    ASSERT_TRUE(tutors.usable()) << tutors.problem();
    const std::int64_t movesAt = tutors.movesPlace()->offset;
    const std::int64_t masksAt = tutors.compatibilityPlace()->offset;

    std::string before = ReadFile(m_rom);
    // TUTOR20 (Icy Wind, 196) teaches Ice Beam (58): one byte of its entry changes.
    const TableSaveReport move = tutors.saveMove(rom, 19, 58);
    // 196 is 0x00C4 and 58 is 0x003A, so the high byte stays 0 and the low byte at 2 * 19 is the
    // one that differs.
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)),
              std::vector<std::size_t>{std::size_t(movesAt + 2 * 19)});
    EXPECT_EQ(move.changes.size(), 1u);
    // Reading again from the same open image shows that the save also reached the bytes held by
    // rom, not just the file.
    EXPECT_EQ(TutorTables::Read(rom, 354).moves()[19], 58);

    before = ReadFile(m_rom);
    std::vector<TutorMask> wanted = tutors.masks();
    // XOR flips the bit whatever it held, so a change is certain. Bit 29 lies in byte 29 / 8 = 3
    // of species 25's mask, and bit 0 in byte 0 of species 150's, which gives the two offsets
    // expected below.
    wanted[25] ^= TutorMask(1) << 29;
    wanted[150] ^= TutorMask(1) << 0;
    tutors.saveMasks(rom, wanted);
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)),
              (std::vector<std::size_t>{std::size_t(masksAt + 4 * 25 + 3),
                                        std::size_t(masksAt + 4 * 150)}));
    EXPECT_EQ(TutorTables::Read(rom, 354).masks(), wanted);

    before = ReadFile(m_rom);
    // Bits 0 to 29 belong to the 30 tutors, so bit 30 is the first that belongs to none. The other
    // two refusals are also one step past the end: tutor index 30 and move 355.
    wanted[3] |= TutorMask(1) << 30;
    EXPECT_THROW(tutors.saveMasks(rom, wanted), SaveError);
    EXPECT_THROW(tutors.saveMove(rom, 30, 1), SaveError);
    EXPECT_THROW(tutors.saveMove(rom, 0, 355), SaveError);
    // Compared once after all three refusals: a save that throws must not have written part of its
    // change.
    EXPECT_EQ(ReadFile(m_rom), before);
}

} // namespace
} // namespace rom
