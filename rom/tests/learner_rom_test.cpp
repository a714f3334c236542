// The learner tables of an opened ROM: read where the profile says after their checks, and
// written through the ROM object's save path, changing exactly the bytes asked for.

#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/hm_moves.h"
#include "rom/learner_tables.h"
#include "rom/offset_text.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

namespace rom {
namespace {

using testing::DifferingBytes;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

const demo::DemoRomLayout kLayout;

std::string learnerProfile(std::int64_t compatibility, std::int64_t speciesNames,
                           std::int64_t battleMoves)
{
    return "[Nameoffset]\noffset=" + std::to_string(kLayout.nameOffset) +
           "\n[Dataoffset]\noffset=" + std::to_string(kLayout.tmOffset) +
           "\n[Compatibility]\noffset=" + std::to_string(compatibility) +
           "\n[Speciesnames]\noffset=" + std::to_string(speciesNames) +
           "\n[Battlemoves]\noffset=" + std::to_string(battleMoves) + "\n";
}

void overwrite(const std::filesystem::path& file, std::int64_t offset, std::uint8_t byte)
{
    const int fd = ::open(file.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::pwrite(fd, &byte, 1, off_t(offset)), 1);
    ::close(fd);
}

class LearnerRomTest : public ::testing::Test {
protected:
    LearnerRomTest()
    {
        std::filesystem::create_directories(m_dir / "Data");
        writeProfile(
            learnerProfile(m_places.compatibility, m_places.speciesNames, m_places.battleMoves));
        demo::WriteDemoRom(m_rom, kLayout);
    }

    void writeProfile(const std::string& text) { WriteFile(m_dir / "Data" / "BPRE.ini", text); }
    RomImage open() const { return RomImage::Open(m_rom, {m_dir / "Data"}); }

    const demo::DemoLearnerPlaces m_places = demo::LearnerPlacesOf(kLayout);
    TempDir m_dir;
    const std::filesystem::path m_rom = m_dir / "rom.gba";
};

TEST_F(LearnerRomTest, ReadsEveryTableWhereTheProfileSays)
{
    // Only the profile and the game's pointers say where: no routine of the game's code.
    std::filesystem::remove(m_rom);
    demo::DemoRomLayout plain = kLayout;
    plain.routines = false;
    demo::WriteDemoRom(m_rom, plain);
    RomImage rom = open();
    // The HM move list is searched for when first needed.
    rom.locateDeferredTables();
    const TableFinding& compatibility = rom.located().compatibility();
    ASSERT_TRUE(compatibility.place);
    EXPECT_EQ(compatibility.place->offset, m_places.compatibility);
    EXPECT_THAT(compatibility.place->origin(), HasSubstr("BPRE.ini line 6"));
    const LearnerTables tables = LearnerTables::Read(rom);
    ASSERT_TRUE(tables.compatibility()) << tables.compatibilityProblem();
    EXPECT_EQ(tables.compatibility()->masks(), demo::DemoCompatibility());
    EXPECT_EQ(tables.speciesLabel(25), "PIKACHU");
    // Read with the game's full Western character table.
    EXPECT_EQ(tables.speciesLabel(29), "NIDORAN\u2640");
    EXPECT_EQ(tables.speciesLabel(83), "FARFETCH'D");
    EXPECT_EQ(tables.findSpecies("pikachu"), 25);
    ASSERT_TRUE(tables.battleMoves()) << tables.battleMovesProblem();
    EXPECT_EQ((*tables.battleMoves())[85].power, 95);
    EXPECT_EQ(rom.machineMove(52), 57);
    EXPECT_EQ(rom.machineMove(23), 85);
    const TableFinding& list = rom.located().hmMoveList();
    ASSERT_TRUE(list.place) << list.problem();
    EXPECT_EQ(list.place->offset, m_places.hmMoveList);
}

TEST_F(LearnerRomTest, WrongProfilePlacesGiveWayToTheGamesPointers)
{
    // Only the profile and the game's pointers say where: no routine of the game's code.
    std::filesystem::remove(m_rom);
    demo::DemoRomLayout plain = kLayout;
    plain.routines = false;
    demo::WriteDemoRom(m_rom, plain);
    // Each table pointed at another: the move names are no masks, the masks no names, and so on.
    // The game's own pointers (the compatibility slot, the header block) find the real tables;
    // the battle moves, which have no pointer slot, are found by a scan when asked for, and the
    // profile's place is reported as failing.
    const std::int64_t names = kLayout.nameOffset - 13;
    writeProfile(learnerProfile(names, m_places.compatibility, m_places.speciesNames));
    RomImage rom = open();
    rom.locateDeferredTables();
    const LocatedTables& places = rom.located();
    ASSERT_TRUE(places.compatibility().place);
    EXPECT_EQ(places.compatibility().place->offset, m_places.compatibility);
    ASSERT_TRUE(places.speciesNames().place);
    EXPECT_EQ(places.speciesNames().place->offset, m_places.speciesNames);
    const LearnerTables tables = LearnerTables::Read(rom);
    EXPECT_EQ(tables.compatibility()->masks(), demo::DemoCompatibility());
    EXPECT_EQ(tables.speciesLabel(25), "PIKACHU");
    ASSERT_TRUE(places.battleMoves().place) << places.battleMoves().problem();
    EXPECT_EQ(places.battleMoves().place->offset, m_places.battleMoves);
    EXPECT_EQ(tables.battleMoves(), demo::DemoBattleMoves());
    const TableFinding& battle = rom.located().battleMoves();
    EXPECT_EQ(battle.place->source(), PlaceSource::StructureScan);
    EXPECT_THAT(battle.tried()[0], HasSubstr("fails: move 0 is not all zeros"));
    EXPECT_THAT(battle.notes, ElementsAre(HasSubstr("which fails its check; a scan finds " +
                                                    HexOffset(m_places.battleMoves))));
}

TEST_F(LearnerRomTest, WithoutTheTablesNothingIsReadOrWritten)
{
    std::filesystem::remove(m_rom);
    demo::DemoRomLayout bare = kLayout;
    bare.learnerTables = false;
    demo::WriteDemoRom(m_rom, bare);
    writeProfile("[Nameoffset]\noffset=" + std::to_string(kLayout.nameOffset) +
                 "\n[Dataoffset]\noffset=" + std::to_string(kLayout.tmOffset) +
                 "\n[Battlemoves]\noffset=0x08250C04\n");
    RomImage rom = open();
    const LocatedTables& places = rom.located();
    EXPECT_FALSE(places.compatibility().place);
    EXPECT_FALSE(places.compatibility().problem().empty());
    EXPECT_FALSE(places.battleMoves().place);
    EXPECT_THAT(places.battleMoves().problem(), HasSubstr("line 6: [Battlemoves] offset"));
    LearnerTables tables = LearnerTables::Read(rom);
    EXPECT_FALSE(tables.compatibility());
    EXPECT_EQ(tables.speciesLabel(25), "species 25");
    EXPECT_EQ(tables.findSpecies("25"), 25);
    EXPECT_THROW(tables.findSpecies("PIKACHU"), RomError);
    const std::string before = ReadFile(m_rom);
    EXPECT_THROW(tables.saveMasks(rom, demo::DemoCompatibility()), SaveError);
    EXPECT_EQ(ReadFile(m_rom), before);
}

TEST_F(LearnerRomTest, SavingMasksWritesOnlyTheBytesThatChange)
{
    RomImage rom = open();
    LearnerTables tables = LearnerTables::Read(rom);
    const std::string before = ReadFile(m_rom);
    std::vector<LearnMask> wanted = tables.compatibility()->masks();
    wanted[25] &= ~(LearnMask(1) << 23); // Pikachu forgets TM24: byte 2
    wanted[26] |= LearnMask(1) << 23;    // Raichu learns it
    wanted[150] ^= LearnMask(1) << 57;   // Mewtwo's HM08: byte 7
    const std::vector<ByteChange> changes = tables.compatibility()->changesTo(wanted);
    const TableSaveReport report = tables.saveMasks(rom, wanted);
    EXPECT_EQ(report.changes, changes);
    EXPECT_THAT(report.describe(), HasSubstr("of the compatibility table at 0x252BC8"));

    std::vector<std::size_t> expected;
    for (const ByteChange& change : changes) {
        expected.push_back(std::size_t(m_places.compatibility + change.offset));
    }
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)), expected);
    EXPECT_EQ(tables.compatibility()->masks(), wanted);
    const RomImage reopened = open();
    EXPECT_EQ(LearnerTables::Read(reopened).compatibility()->masks(), wanted);
    // Saving what the ROM already holds touches nothing.
    EXPECT_TRUE(tables.saveMasks(rom, wanted).changes.empty());
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)), expected);
}

TEST_F(LearnerRomTest, AMaskSaveRefusesAFileThatIsNoLongerTheRomOrWhoseTableChanged)
{
    RomImage rom = open();
    LearnerTables tables = LearnerTables::Read(rom);
    std::vector<LearnMask> wanted = tables.compatibility()->masks();
    wanted[1] ^= 1;

    // Another tool changed a mask since the open: nothing is written, and the table is read anew.
    overwrite(m_rom, m_places.compatibility + 8 * 300, 0x01);
    const std::string changed = ReadFile(m_rom);
    try {
        tables.saveMasks(rom, wanted);
        ADD_FAILURE() << "saved over a changed table";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.outcome(), SaveError::Outcome::Unchanged);
        EXPECT_THAT(error.what(), HasSubstr("changed since it was read; nothing was written"));
    }
    EXPECT_EQ(ReadFile(m_rom), changed);
    EXPECT_EQ(tables.compatibility()->mask(300) & 1, 1u);

    // Another game in the ROM's place: refused before anything is read from it.
    std::filesystem::remove(m_rom);
    demo::DemoRomLayout other = kLayout;
    other.gameCode = "BPGE";
    demo::WriteDemoRom(m_rom, other);
    const std::string replaced = ReadFile(m_rom);
    try {
        tables.saveMasks(rom, wanted);
        ADD_FAILURE() << "saved into another game";
    } catch (const SaveError& error) {
        EXPECT_EQ(error.outcome(), SaveError::Outcome::Unchanged);
        EXPECT_THAT(error.what(), HasSubstr("no longer the ROM that was opened"));
    }
    EXPECT_EQ(ReadFile(m_rom), replaced);
}

// An HM is a machine like a TM: its entry of the TM/HM list changes, and with it the HM move
// list's entry, which the open left to be searched for when first needed.
TEST_F(LearnerRomTest, AnHmEditChangesItsEntryAndTheHmMoveList)
{
    RomImage rom = open();
    const std::string before = ReadFile(m_rom);
    // HM03 teaches Waterfall (127 = 0x7F) instead of Surf (57 = 0x39).
    const MachineSaveReport report = rom.setMachineMove(52, 127, {.keepItemText = true});
    const std::size_t entry = std::size_t(kLayout.tmOffset + 2 * 52);
    const std::size_t list = std::size_t(*m_places.hmMoveList + 4);
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)),
              (std::vector<std::size_t>{std::min(entry, list), std::max(entry, list)}));
    EXPECT_EQ(std::uint8_t(ReadFile(m_rom)[entry]), 127);
    EXPECT_EQ(std::uint8_t(ReadFile(m_rom)[list]), 127);
    EXPECT_EQ(report.before, 57);
    EXPECT_EQ(report.after, 127);
    ASSERT_TRUE(report.hmMoveList);
    EXPECT_THAT(report.describe(), HasSubstr("1 byte of the HM move list"));

    RomImage reopened = open();
    reopened.locateDeferredTables();
    EXPECT_EQ(reopened.machineMove(52), 127);
    ASSERT_TRUE(reopened.located().hmMoveList().place);
    EXPECT_EQ(reopened.located().hmMoveList().place->offset, m_places.hmMoveList);
    // A second edit through the same ROM finds the list as the first left it.
    rom.setMachineMove(52, 57);
    EXPECT_EQ(ReadFile(m_rom), before);
    EXPECT_THROW(rom.setMachineMove(52, 355), SaveError);
    EXPECT_THROW(rom.setMachineMove(52, 0), SaveError);
    EXPECT_THROW(rom.setMachineMove(58, 1), SaveError);
    EXPECT_EQ(ReadFile(m_rom), before);
}

} // namespace
} // namespace rom
