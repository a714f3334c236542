// The windows' state on a hack base's longer tables (754 moves, 1206 species, TM01..TM100 and
// HM01..HM08 in one 108-entry list): the TM list, All TMs and Learners follow the game's counts,
// each save writes exactly its bytes at the tables' full length, and a machine whose bit in the
// masks is not known is shown without checks, with the reason, and never written.

#include "editor/learner_check.h"
#include "editor/learners_editor.h"
#include "editor/machine_list.h"
#include "editor/tests/editor_fixture.h"
#include "rom/demo/demo_longer_tables.h"
#include "rom/tmhm_compatibility.h"

#include <gmock/gmock.h>

namespace editor::testing {
namespace {

namespace demo = rom::demo;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

constexpr auto kPlaces = demo::kLongerPlaces;
constexpr int kTm51 = 50;
constexpr int kHm08 = 107;

class LongerTablesEditorTest : public EditorTest {
protected:
    void SetUp() override { m_rom = makeRom("longer.gba", demo::LongerTablesLayout()); }

    std::filesystem::path m_rom;
};

std::vector<std::string> tmLabels(int count)
{
    std::vector<std::string> labels;
    for (int t = 0; t < count; ++t) {
        labels.push_back(rom::MachineLabel(t, demo::kLongerMachines));
    }
    return labels;
}

TEST_F(LongerTablesEditorTest, TheTmListHoldsEveryTmTheGameHas)
{
    open(m_rom);
    ASSERT_THAT(m_view.messages(), IsEmpty());
    EXPECT_EQ(m_view.caption(), "Quillane Professional - BPEE");
    EXPECT_EQ(list1().items, tmLabels(100));
    EXPECT_EQ(list1().items.back(), "TM100");
    EXPECT_EQ(list2().items.size(), std::size_t(demo::kLongerMoves));
    EXPECT_EQ(list2().items.back(), demo::LongerMoveNames().back());

    // TM100 shows the move of entry 99, which is past the retail list's 58.
    selectTm(99);
    EXPECT_EQ(list2().selected, demo::LongerTmMoves()[99] - 1);
    selectTm(kTm51);
    EXPECT_EQ(list2().selected, demo::LongerTmMoves()[kTm51] - 1);

    // A retail game lists its 50 again, with no TM of the game before selected.
    open(makeRom("retail.gba"));
    EXPECT_EQ(list1().items, tmLabels(50));
    EXPECT_EQ(list1().selected, -1);
}

TEST_F(LongerTablesEditorTest, SavingTm100WritesItsEntryAlone)
{
    open(m_rom);
    const std::string before = ReadBytes(m_rom);
    selectTm(99);
    // ICE BEAM, move 58, in place of move 698 (0x2BA): both bytes change.
    selectMove(57);
    save();

    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveSuccess);
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr("TM100 now teaches ICE BEAM (move 58)"));
    const std::string after = ReadBytes(m_rom);
    EXPECT_THAT(ChangedBytes(before, after),
                ElementsAre(kPlaces.tmList + 198, kPlaces.tmList + 199));
    EXPECT_EQ(BytesAt(after, kPlaces.tmList + 198, 2), "3A00");
    selectTm(0);
    selectTm(99);
    EXPECT_EQ(list2().selected, 57);
}

TEST_F(LongerTablesEditorTest, AllTmsListsEveryMachineAndSavesHm08WithItsHmMoveListEntry)
{
    open(m_rom);
    MachinesEditor machines(m_session);
    const std::vector<rom::MachineRow> rows = machines.rows();
    ASSERT_EQ(rows.size(), std::size_t(demo::kLongerMachines.count()));
    for (int machine = 0; machine < demo::kLongerMachines.count(); ++machine) {
        SCOPED_TRACE(machine);
        EXPECT_EQ(rows[std::size_t(machine)].label,
                  rom::MachineLabel(machine, demo::kLongerMachines));
        EXPECT_EQ(rows[std::size_t(machine)].move, demo::LongerTmMoves()[std::size_t(machine)]);
    }
    EXPECT_EQ(rows[99].label, "TM100");
    EXPECT_EQ(rows[100].label, "HM01");
    EXPECT_EQ(rows[kHm08].label, "HM08");

    const std::optional<rom::TablePlace> hmList = m_session.rom()->located().hmMoveList().place;
    ASSERT_TRUE(hmList);
    const std::string before = ReadBytes(m_rom);
    const MachineSaveResult result = machines.save(kHm08, 58, {.keepItemText = true});
    EXPECT_TRUE(result.saved) << result.message;
    EXPECT_THAT(result.message, HasSubstr("Saved HM08: it now teaches ICE BEAM (move 58)"));
    // HM08's entry, the list's 108th, and its entry of the HM move list: nothing else.
    const std::string after = ReadBytes(m_rom);
    EXPECT_THAT(ChangedBytes(before, after),
                ElementsAre(hmList->offset + 14, hmList->offset + 15, kPlaces.tmList + 214,
                            kPlaces.tmList + 215));
    EXPECT_EQ(BytesAt(after, kPlaces.tmList + 214, 2), "3A00");
    EXPECT_EQ(BytesAt(after, hmList->offset + 14, 2), "3A00");
    EXPECT_TRUE(machines.rows()[kHm08].changedSinceOpen);
}

TEST_F(LongerTablesEditorTest, LearnersShowEverySpeciesAndSaveSpecies1200)
{
    open(m_rom);
    // TM05: bit 4 of each mask.
    LearnersEditor editor(m_session, 4);
    EXPECT_EQ(editor.rows(), demo::kLongerSpecies - 1);
    EXPECT_EQ(editor.rowText(1199), "1200 " + demo::LongerSpeciesNames()[1200]);
    EXPECT_EQ(editor.unknownReason(), "");
    const bool learns = (demo::LongerCompatibility()[1200] >> 4) & 1;
    EXPECT_EQ(editor.checked(1199), learns);

    const std::string before = ReadBytes(m_rom);
    editor.setChecked(1199, !learns);
    const LearnersSaveResult result = editor.save();
    EXPECT_TRUE(result.saved) << result.message;
    const std::int64_t maskByte = kPlaces.compatibility + 1200 * 8;
    const std::string after = ReadBytes(m_rom);
    EXPECT_THAT(ChangedBytes(before, after), ElementsAre(maskByte));
    EXPECT_EQ(std::uint8_t(after[std::size_t(maskByte)]),
              std::uint8_t(before[std::size_t(maskByte)] ^ 0x10));
    EXPECT_THAT(result.message, HasSubstr("0x180A580 "));

    // The consistency check takes the machines with a known bit, TM01..TM50.
    EXPECT_NO_THROW(CheckLearners(m_session, Teacher::Machine(4)));
}

TEST_F(LongerTablesEditorTest, ATutorsLearnersAreEverySpecies)
{
    open(m_rom);
    LearnersEditor editor(m_session, Teacher::Tutor(0));
    EXPECT_EQ(editor.rows(), demo::kLongerSpecies - 1);
    const bool learns = demo::LongerTutorCompatibility()[1200] & 1;
    EXPECT_EQ(editor.checked(1199), learns);

    const std::string before = ReadBytes(m_rom);
    editor.setChecked(1199, !learns);
    const LearnersSaveResult result = editor.save();
    EXPECT_TRUE(result.saved) << result.message;
    const std::int64_t mask = kPlaces.tutorCompatibility + 1200 * 4;
    const std::string after = ReadBytes(m_rom);
    EXPECT_THAT(ChangedBytes(before, after), ElementsAre(mask));
    EXPECT_EQ(std::uint8_t(after[std::size_t(mask)]), std::uint8_t(before[std::size_t(mask)] ^ 1));
}

struct UnknownCase {
    const char* name;
    int machine;
    const char* label;
};

class UnknownBitTest : public LongerTablesEditorTest,
                       public ::testing::WithParamInterface<UnknownCase> {};

// TM51 on and the HMs have no bit the game is known to give them: nothing is shown as checked,
// nothing is saved, and the check refuses with the same reason.
TEST_P(UnknownBitTest, IsShownWithoutChecksAndNeverWritten)
{
    const UnknownCase& c = GetParam();
    open(m_rom);
    LearnersEditor editor(m_session, c.machine);
    const std::string reason = rom::NoBitReason(c.machine, demo::kLongerMachines);
    EXPECT_EQ(editor.unknownReason(), reason);
    EXPECT_THAT(editor.heading(), ::testing::StartsWith(std::string(c.label) + " "));
    EXPECT_EQ(editor.rows(), demo::kLongerSpecies - 1);
    EXPECT_EQ(editor.checkedCount(), 0);
    EXPECT_EQ(editor.countText(), "who learns " + std::string(c.label) + " is not known");

    const std::string before = ReadBytes(m_rom);
    editor.setChecked(24, true);
    const LearnersSaveResult result = editor.save();
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message, "Nothing was saved: " + reason + ".");
    ExpectUnchanged(before, m_rom);

    try {
        CheckLearners(m_session, Teacher::Machine(c.machine));
        ADD_FAILURE() << "the check was made";
    } catch (const rom::RomError& error) {
        EXPECT_EQ(std::string(error.what()), reason);
    }
}

INSTANTIATE_TEST_SUITE_P(Machines, UnknownBitTest,
                         ::testing::Values(UnknownCase{"Tm51", kTm51, "TM51"},
                                           UnknownCase{"Tm100", 99, "TM100"},
                                           UnknownCase{"Hm01", 100, "HM01"},
                                           UnknownCase{"Hm08", kHm08, "HM08"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace editor::testing
