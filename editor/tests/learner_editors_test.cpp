// The Learners and All TMs windows' state without a window: what the grid shows and counts, the
// one save of every change, the machines' rows, and what each says when a save cannot be made.

#include "editor/learners_editor.h"
#include "editor/machine_list.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/learner_tables.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace editor {
namespace {

using rom::testing::DifferingBytes;
using rom::testing::ReadFile;
using rom::testing::TempDir;
using rom::testing::WriteFile;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The ROM and the profile's offsets both come from this one layout, so they agree; a test that
// needs a different ROM alters a copy.
const rom::demo::DemoRomLayout kLayout;

class LearnerEditorsTest : public ::testing::Test {
protected:
    // Leaves the disk ready for open(): the profile with all its sections, then the ROM. No
    // session is opened here, so a test can still rewrite either one before its own open.
    LearnerEditorsTest()
    {
        const rom::demo::DemoLearnerPlaces places = rom::demo::LearnerPlacesOf(kLayout);
        std::filesystem::create_directories(m_dir / "Data");
        writeProfile("\n[Battlemoves]\noffset=" + std::to_string(places.battleMoves));
        rom::demo::WriteDemoRom(m_rom, kLayout);
    }

    // battleMoves is the text of a whole section and must start with a line break, because it
    // follows straight on the species-names offset. An empty string leaves the section out.
    void writeProfile(const std::string& battleMoves)
    {
        const rom::demo::DemoLearnerPlaces places = rom::demo::LearnerPlacesOf(kLayout);
        WriteFile(m_dir / "Data" / "BPRE.ini",
                  "[Nameoffset]\noffset=" + std::to_string(kLayout.nameOffset) +
                      "\n[Dataoffset]\noffset=" + std::to_string(kLayout.tmOffset) +
                      "\n[Compatibility]\noffset=" + std::to_string(places.compatibility) +
                      "\n[Speciesnames]\noffset=" + std::to_string(places.speciesNames) +
                      battleMoves + "\n");
    }

    // The session the windows are views of, with the ROM opened.
    void open(Session& session) const { session.open(m_rom, {m_dir / "Data"}); }

    // Must stay above m_rom, whose initializer uses it: members are built in the order they are
    // declared.
    TempDir m_dir;
    const std::filesystem::path m_rom = m_dir / "rom.gba";
};

// Machine 23 is TM24, and row r is species r + 1, so row 24 is species 25.
TEST_F(LearnerEditorsTest, TheGridCountsFiltersAndSavesEveryChangeAtOnce)
{
    Session session;
    open(session);
    const rom::LearnerTables& tables = *session.learnerTables();
    LearnersEditor editor(session, 23);
    const std::size_t learners = tables.compatibility()->learners(23).size();
    EXPECT_EQ(editor.rows(), 411);
    EXPECT_EQ(editor.heading(), "TM24 THUNDERBOLT");
    EXPECT_EQ(editor.hmWarning(), "");
    EXPECT_EQ(editor.rowText(24), "025 PIKACHU");
    EXPECT_TRUE(editor.checked(24));
    EXPECT_EQ(editor.countText(), std::to_string(learners) + " of 411 species checked");
    // The filter ignores case and also takes the number shown in the row.
    EXPECT_TRUE(editor.matches(24, "pIKa"));
    EXPECT_TRUE(editor.matches(24, "025"));
    EXPECT_FALSE(editor.matches(25, "pika"));
    EXPECT_FALSE(editor.hasChanges());

    // Pikachu off and back on is no change; Bulbasaur's and Mewtwo's turned checks are.
    editor.setChecked(24, false);
    editor.setChecked(24, true);
    editor.setChecked(0, !editor.checked(0));
    editor.setChecked(149, !editor.checked(149));
    EXPECT_TRUE(editor.changed(0));
    EXPECT_FALSE(editor.changed(24));
    const std::string before = ReadFile(m_rom);
    const LearnersSaveResult saved = editor.save();
    EXPECT_TRUE(saved.saved) << saved.message;
    EXPECT_THAT(saved.message, StartsWith("Saved: TM24 THUNDERBOLT is learned by "));
    EXPECT_THAT(saved.message, HasSubstr("wrote 2 bytes of the compatibility table"));
    const std::int64_t masks = rom::demo::LearnerPlacesOf(kLayout).compatibility;
    // A mask takes 8 bytes per species, and bit 23 lies in its byte 23 / 8 = 2. Row 0 is species
    // 1, at masks + 8 + 2; row 149 is species 150, at masks + 1200 + 2.
    EXPECT_EQ(
        DifferingBytes(before, ReadFile(m_rom)),
        (std::vector<std::size_t>{std::size_t(masks + 8 + 2), std::size_t(masks + 150 * 8 + 2)}));
    // A save makes the saved checks the new starting point, so a second save has nothing to write.
    EXPECT_FALSE(editor.hasChanges());
    EXPECT_THAT(editor.save().message, StartsWith("Nothing to save: "));
}

// Puts a ROM with another game code at the path the open session came from, so the save has to
// look at the file again rather than rely on what was read at open.
TEST_F(LearnerEditorsTest, AFailedSaveSaysWhyKeepsTheChecksAndWritesNothing)
{
    Session session;
    open(session);
    LearnersEditor editor(session, 52);
    EXPECT_THAT(editor.hmWarning(),
                StartsWith("HM03's use outside battle is tied to SURF by the game's code"));
    // Without a turned check the save would have nothing to do, and its failure would go untested.
    editor.setChecked(0, !editor.checked(0));

    std::filesystem::remove(m_rom);
    rom::demo::DemoRomLayout other = kLayout;
    other.gameCode = "BPGE";
    rom::demo::WriteDemoRom(m_rom, other);
    const std::string replaced = ReadFile(m_rom);
    const LearnersSaveResult result = editor.save();
    EXPECT_FALSE(result.saved);
    EXPECT_THAT(result.message, StartsWith("The learners were not saved: "));
    EXPECT_THAT(result.message, HasSubstr("no longer the ROM that was opened"));
    EXPECT_TRUE(editor.hasChanges());
    EXPECT_EQ(ReadFile(m_rom), replaced);
}

// Machines 0 to 49 are the TMs and 50 to 57 the HMs, so 57 is HM08 (57 - 50 + 1). The second
// argument of save() is a move number counted from 1, not a list position: 87 is written as 0x57.
TEST_F(LearnerEditorsTest, MachineRowsShowMovesTypesAndWhatChangedSinceOpen)
{
    Session session;
    open(session);
    MachinesEditor machines(session);
    std::vector<rom::MachineRow> rows = machines.rows();
    ASSERT_EQ(rows.size(), 58u);
    EXPECT_EQ(rows[23].label, "TM24");
    EXPECT_EQ(rows[23].moveName, "THUNDERBOLT");
    EXPECT_EQ(rows[23].type, "Electric");
    EXPECT_EQ(rows[23].power, "95");
    EXPECT_EQ(rows[3].power, "-"); // Calm Mind does no damage
    EXPECT_EQ(rows[57].label, "HM08");
    EXPECT_TRUE(MachinesEditor::matches(rows[52], "sur"));
    EXPECT_FALSE(MachinesEditor::matches(rows[52], "cut"));
    EXPECT_EQ(machines.battleMovesProblem(), "");

    const std::string before = ReadFile(m_rom);
    // Keeping the item text holds the save to the move number; otherwise the item's description
    // pointer could change too, and the byte count below would not hold.
    const MachineSaveResult tm = machines.save(23, 87, {.keepItemText = true});
    EXPECT_TRUE(tm.saved) << tm.message;
    EXPECT_THAT(tm.message, StartsWith("Saved TM24: it now teaches THUNDER (move 87) instead of "
                                       "THUNDERBOLT (move 85); wrote 57 00"));
    // An HM's move stands in both the machine list and the HM move list, and one save has to bring
    // both to the same number.
    const MachineSaveResult hm = machines.save(57, 127, {.keepItemText = true});
    EXPECT_TRUE(hm.saved) << hm.message;
    EXPECT_THAT(hm.message, HasSubstr("of the HM move list"));
    // TM24: 0x55 -> 0x57; HM08 291 (23 01) -> 127 (7F 00) in its entry and in the HM move list.
    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)).size(), 5u);
    // The rows fetched earlier are a copy from before the saves, so they have to be fetched again.
    rows = machines.rows();
    for (const rom::MachineRow& row : rows) {
        EXPECT_EQ(row.changedSinceOpen, row.machine == 23 || row.machine == 57) << row.label;
    }
    EXPECT_EQ(rows[23].moveName, "THUNDER");
    // Move 354 is the last one, so 355 is refused. The failed flag tells this refusal from the
    // unchanged save below, where saved is false as well.
    const MachineSaveResult beyond = machines.save(57, 355);
    EXPECT_FALSE(beyond.saved);
    EXPECT_TRUE(beyond.failed);

    // The move a machine already teaches: nothing is written, and the message says so.
    const std::string saved = ReadFile(m_rom);
    const MachineSaveResult same = machines.save(23, 87);
    EXPECT_FALSE(same.saved);
    EXPECT_FALSE(same.failed);
    EXPECT_EQ(same.message,
              "Nothing was changed: TM24 already teaches THUNDER (move 87). Nothing was written.");
    EXPECT_EQ(ReadFile(m_rom), saved);

    // Without the battle-move table (no profile key, no routine of the game's code, and no
    // pointer for the scan the All TMs window asks for to follow) the rows carry no types or
    // powers.
    writeProfile("");
    std::filesystem::remove(m_rom);
    rom::demo::DemoRomLayout withoutRoutines = kLayout;
    withoutRoutines.routines = false;
    rom::demo::WriteDemoRom(m_rom, withoutRoutines);
    std::string bytes = ReadFile(m_rom);
    // Four bytes replace four, so nothing after them moves. 0xFFFFFFFF is no cartridge address,
    // which leaves the scan no pointer to follow.
    bytes.replace(std::size_t(rom::demo::kDemoBattleMovesPointerAt), 4, 4, '\xFF');
    WriteFile(m_rom, bytes);
    Session plain;
    open(plain);
    const MachinesEditor noBattle(plain);
    EXPECT_EQ(noBattle.rows()[23].type, "");
    EXPECT_THAT(noBattle.battleMovesProblem(),
                HasSubstr("a scan: no place of its shape that a pointer refers to"));
}

} // namespace
} // namespace editor
