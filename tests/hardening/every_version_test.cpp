// Every version of the fact tables, generated, through the editor's actions and quillane-tm: it
// opens with the right move names and TM list without any profile (the game's code finds the
// tables of a retail version; a scan those of the others, which then open for reading only) and
// with the profile `quillane-tm locate --write-profile` writes for it, the battle moves found
// by the game's code or the scan and by that profile, and a save changes exactly the two bytes
// of its entry where the game reads it. Then a hack with moved tables, and the user's own
// profile folder.

#include "tests/hardening/hardening_fixture.h"

#include "rom/code_facts.h"
#include "rom/demo/demo_items.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/gen3.h"
#include "rom/item_table.h"
#include "rom/offset_text.h"
#include "rom/tmhm_compatibility.h"

#include <gmock/gmock.h>

namespace hardening {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// What `list` prints: TM01..TM50, then HM01..HM08.
std::string listOf(const std::vector<std::string>& names, const std::vector<std::uint16_t>& tms)
{
    std::string list;
    for (int machine = 0; machine < rom::kMachineCount; ++machine) {
        const unsigned move = tms[std::size_t(machine)];
        list += rom::MachineLabel(machine) + "\t" + std::to_string(move) + "\t" + names[move - 1] +
                "\n";
    }
    return list;
}

class EveryVersionTest : public HardeningTest,
                         public ::testing::WithParamInterface<rom::VersionFacts> {
protected:
    void removeShippedProfiles()
    {
        for (const auto& entry : std::filesystem::directory_iterator(dataFolder())) {
            std::filesystem::remove(entry.path());
        }
    }

    // Opens the ROM in the editor and checks every name and every TM's move; a ROM whose TM
    // table only a scan found says at open that it is open for reading only.
    void expectTheEditorReadsIt(const std::filesystem::path& rom,
                                const rom::demo::DemoRomLayout& layout, bool readOnly = false)
    {
        const std::size_t before = m_view.messages().size();
        open(rom);
        const std::vector<editor::EditorMessage> shown(
            m_view.messages().begin() + std::ptrdiff_t(before), m_view.messages().end());
        if (readOnly) {
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_THAT(shown[0].detail, HasSubstr("found by its shape alone"));
        } else {
            ASSERT_THAT(shown, IsEmpty()) << shown[0].detail;
        }
        EXPECT_EQ(list2().items, rom::demo::DemoMoveNamesFor(layout));
        EXPECT_EQ(m_view.caption(),
                  "Quillane Professional - " + layout.gameCode + (readOnly ? " (read only)" : ""));
        for (int t = 0; t < 50; ++t) {
            selectTm(t);
            ASSERT_EQ(list2().selected, rom::demo::DemoTmMoves()[std::size_t(t)] - 1)
                << "TM" << t + 1;
        }
    }
};

TEST_P(EveryVersionTest, OpensWithAndWithoutAProfileAndSavesWhereTheGameReads)
{
    const rom::VersionFacts& facts = GetParam();
    const rom::demo::DemoRomLayout layout = rom::demo::DemoLayoutOf(facts.gameCode, facts.revision);
    const std::filesystem::path rom = makeRom("demo.gba", layout);
    const std::string expectedList =
        listOf(rom::demo::DemoMoveNamesFor(layout), rom::demo::DemoTmMoves());
    removeShippedProfiles();
    // The retail versions' routines are known; the others' tables only a scan finds.
    const bool retail =
        rom::FindRetailPlace({layout.gameCode, layout.revision}, rom::FactTable::TmList) != nullptr;

    // Without its routines or a known pointer slot, the TM table is only shown.
    expectTheEditorReadsIt(rom, layout, !retail && !facts.tmListPointerAt);
    EXPECT_TRUE(m_form.profilePath().empty());
    const ToolResult bare = tool({"list", rom.string()});
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_EQ(bare.out, expectedList);

    const std::string name = std::string(facts.gameCode) +
                             (facts.revision != 0 ? "-" + std::to_string(facts.revision) : "") +
                             ".ini";
    const ToolResult located =
        tool({"locate", rom.string(), "--write-profile", (dataFolder() / name).string()});
    ASSERT_EQ(located.status, 0) << located.err;
    const std::int64_t battleMoves = rom::demo::LearnerPlacesOf(layout).battleMoves;
    const std::string battleLine = "the battle-move table: " + std::to_string(battleMoves) + " (" +
                                   rom::HexOffset(battleMoves) + "), 355 records of 12 bytes, ";
    EXPECT_THAT(
        located.out,
        HasSubstr(battleLine +
                  (retail ? "found by the game's code (the game's routine "
                          : "found by scan (a scan, referred to from " +
                                rom::HexOffset(rom::demo::kDemoBattleMovesPointerAt) + ")\n")));
    // The profile makes a place the scan found the user's word; the game's code still says where
    // a retail version reads.
    expectTheEditorReadsIt(rom, layout);
    EXPECT_EQ(m_form.profilePath(), dataFolder() / name);
    EXPECT_THAT(m_form.session().tableReport(),
                ::testing::Contains(
                    HasSubstr(battleLine + (retail ? "found by the game's code (the game's routine "
                                                   : "found by profile (profile " +
                                                         (dataFolder() / name).string()))));
    const ToolResult info = tool({"info", rom.string()});
    EXPECT_THAT(info.out, HasSubstr("profile: " + (dataFolder() / name).string() + "\n"));
    EXPECT_EQ(tool({"list", rom.string()}).out, expectedList);

    // One save from each front end: each changes the two bytes of its entry and, where the image
    // holds the item table and the move descriptions, the 4 bytes of its item's description
    // pointer, which then points at the new move's description; no other byte.
    FolderSnapshot expected = snapshot();
    selectTm(9);
    selectMove(99);
    const std::size_t before = m_view.messages().size();
    m_form.cmdSave_Click();
    ASSERT_EQ(m_view.messages().size(), before + 1);
    ASSERT_EQ(m_view.messages().back().text, kSaveSuccess) << m_view.messages().back().detail;
    EXPECT_EQ(tool({"set", rom.string(), "TM11", "354"}).status, 0);
    std::string& bytes = expected["demo.gba"];
    const std::size_t tm10 = std::size_t(facts.tmList) + 18 + 5; // after "file:"
    bytes[tm10] = 100;
    bytes[tm10 + 1] = 0;
    bytes[tm10 + 2] = 0x62;
    bytes[tm10 + 3] = 0x01;
    if (const std::optional<rom::demo::DemoItemPlaces> items =
            rom::demo::DemoItemPlacesOf(layout)) {
        for (const auto& [machine, move] : {std::pair{9, 100}, std::pair{10, 354}}) {
            const std::int64_t slot = 5 + items->items +
                                      (rom::kFirstMachineItem + machine) * rom::kItemRecordBytes +
                                      rom::kItemDescriptionAt;
            const std::int64_t description = 5 + items->moveDescriptions + 4 * (move - 1);
            std::copy_n(bytes.begin() + description, 4, bytes.begin() + slot);
        }
    }
    EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Versions, EveryVersionTest, ::testing::ValuesIn(rom::AllVersionFacts()),
                         [](const auto& info) {
                             return std::string(info.param.gameCode) + "Revision" +
                                    std::to_string(info.param.revision);
                         });

class HackTest : public HardeningTest {};

// The shipped FireRed profile gives the unmodified game's places; the hack moved its tables and
// rewrote the game's pointers. The game's code, whose literals those pointers are, wins, and both
// places are shown.
TEST_F(HackTest, MovedTablesAreReadAndWrittenWhereTheGameReadsThem)
{
    rom::demo::DemoRomLayout layout = rom::demo::DemoLayoutOf("BPRE", 0);
    layout.movedTables = true;
    const std::filesystem::path rom = makeRom("demo.gba", layout);
    FolderSnapshot expected = snapshot();

    open(rom);
    ASSERT_THAT(m_view.messages(), IsEmpty());
    EXPECT_EQ(m_form.workingFields().txtDataOffset,
              std::to_string(rom::demo::DemoMovedTmOffset(layout)));
    selectTm(0);
    EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[0] - 1);
    // The entry alone: the item's text is kept.
    m_form.changeMove(4, true);
    ASSERT_EQ(m_view.messages().back().text, kSaveSuccess);
    const std::size_t moved = std::size_t(rom::demo::DemoMovedTmOffset(layout)) + 5;
    expected["demo.gba"][moved] = 5;
    expected["demo.gba"][moved + 1] = 0;
    EXPECT_THAT(SnapshotDifferences(expected, snapshot()), IsEmpty());

    const ToolResult info = tool({"info", rom.string()});
    EXPECT_THAT(info.out, HasSubstr("note: the TM table: the profile gives 0x45A80C, but the "
                                    "game's routine "));
    EXPECT_THAT(info.out, HasSubstr("reads 0xE10000: the game's code wins"));
    EXPECT_THAT(info.out, HasSubstr("note: the TM table: the game's unused copy of the TM/HM "
                                    "list at 0x45A5A4 differs from the live one"));
    EXPECT_THAT(m_form.session().tableReport(),
                ::testing::Contains(HasSubstr("the game's code wins")));
    // Asked for, the profile is followed.
    const ToolResult asked =
        tool({"list", rom.string(), "--profile", (dataFolder() / "BPRE.ini").string()});
    EXPECT_TRUE(asked.out.starts_with("TM01\t1\tPOUND\n")) << asked.out;
}

// A hack with a game code of its own, taught to the program by a profile in the user's folder.
TEST_F(HackTest, TheUsersProfileFolderTeachesTheProgramANewCode)
{
    const std::filesystem::path rom = makeRom("demo.gba", {"QHAK", 0, kNameOffset, kTmOffset});
    open(rom);
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(tool({"list", rom.string()}).status, 1);

    const std::string profile =
        "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=4565004\r\n";
    std::filesystem::create_directories(app() / "user-profiles");
    rom::testing::WriteFile(app() / "user-profiles" / "QHAK.ini", profile);
    std::filesystem::create_directories(root() / "user-data" / "quillane-pro" / "Data");
    rom::testing::WriteFile(root() / "user-data" / "quillane-pro" / "Data" / "QHAK.ini", profile);
    open(rom);
    EXPECT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_form.profilePath(), app() / "user-profiles" / "QHAK.ini");
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    const ToolResult list = tool({"list", rom.string()});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, listOf(rom::demo::DemoMoveNames(), rom::demo::DemoTmMoves()));
}

} // namespace
} // namespace hardening
