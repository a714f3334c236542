// The TM/HM item follows its move: the item table and the move descriptions are found through the
// game's code in every game family, a machine set to another move has its item pointed at the new
// move's description in the same save, and nothing else changes; a kept text, or tables that
// cannot be trusted, leave the item as it was and say why.

#include "rom/demo/demo_items.h"
#include "rom/demo/demo_moves.h"
#include "rom/demo/demo_rom.h"
#include "rom/item_table.h"
#include "rom/machine_item_text.h"
#include "rom/rom_image.h"
#include "rom/save_history.h"
#include "rom/testing/temp_dir.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>

namespace rom {
namespace {

using testing::DifferingBytes;
using ::testing::HasSubstr;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// TM05 (ROAR in every game) is given TELEPORT.
constexpr int kTm05 = 4;
constexpr std::uint16_t kTeleport = 100;

std::uint32_t wordAt(const std::string& bytes, std::int64_t at)
{
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i) {
        value = value << 8 | std::uint8_t(bytes[std::size_t(at + i)]);
    }
    return value;
}

struct Family {
    const char* code;
    int revision;
    // Where the facts put TM01's item record.
    std::int64_t tm01Record;
};

class ItemTextTest : public ::testing::TestWithParam<Family> {
protected:
    demo::DemoRomLayout layout() const
    {
        return demo::DemoLayoutOf(GetParam().code, GetParam().revision);
    }
    RomImage open(const demo::DemoRomLayout& layout)
    {
        WriteFile(m_rom, demo::BuildDemoRom(layout));
        return RomImage::Open(m_rom, {m_dir / "Data"});
    }
    std::int64_t slotOf(int machine) const
    {
        return GetParam().tm01Record + std::int64_t(machine) * kItemRecordBytes +
               kItemDescriptionAt;
    }

    TempDir m_dir;
    std::filesystem::path m_rom = m_dir / "rom.gba";
};

TEST_P(ItemTextTest, BothTablesAreFoundWhereTheGameReadsThemAndAgreeWithTheFacts)
{
    const RomImage image = open(layout());
    for (const TableKind kind : {TableKind::Items, TableKind::MoveDescriptions}) {
        const TableFinding& finding = image.located()[kind];
        ASSERT_TRUE(finding.place) << finding.problem();
        EXPECT_EQ(finding.place->source(), PlaceSource::Routine) << TableName(kind);
        EXPECT_TRUE(finding.place->writable());
    }
    EXPECT_EQ(image.located().items().place->offset + kFirstMachineItem * kItemRecordBytes,
              GetParam().tm01Record);
    const std::vector<MachineItemText> texts = MachineItemTexts(image);
    ASSERT_EQ(texts.size(), 58u);
    const bool shared = demo::DemoItemsShareMoveDescriptions(layout());
    for (const MachineItemText& text : texts) {
        SCOPED_TRACE(text.machine);
        EXPECT_EQ(text.pointerAt, slotOf(text.machine));
        ASSERT_TRUE(text.text) << text.problem;
        EXPECT_EQ(*text.text, shared ? demo::DemoMoveDescription(
                                           layout(), demo::DemoTmMoves()[std::size_t(text.machine)])
                                     : demo::DemoMachineItemText(text.machine));
        EXPECT_EQ(text.describesMove, shared);
    }
}

TEST_P(ItemTextTest, ASetChangesTheEntryAndTheItemsDescriptionPointerAndNothingElse)
{
    RomImage image = open(layout());
    const std::string before = ReadFile(m_rom);
    const std::int64_t entry = image.tmTable()->offset + 2 * kTm05;
    const std::int64_t descriptions = image.located().moveDescriptions().place->offset;

    const MachineSaveReport report = image.setMachineMove(kTm05, kTeleport);

    const std::string after = ReadFile(m_rom);
    const std::uint32_t teleport = wordAt(before, descriptions + 4 * (kTeleport - 1));
    EXPECT_EQ(wordAt(after, slotOf(kTm05)), teleport);
    EXPECT_EQ(std::uint8_t(after[std::size_t(entry)]), kTeleport);
    for (const std::size_t at : DifferingBytes(before, after)) {
        const bool inEntry = std::int64_t(at) == entry || std::int64_t(at) == entry + 1;
        const bool inPointer =
            std::int64_t(at) >= slotOf(kTm05) && std::int64_t(at) < slotOf(kTm05) + 4;
        EXPECT_TRUE(inEntry || inPointer) << "byte " << at << " changed";
    }
    ASSERT_TRUE(report.itemText) << report.itemTextLeft;
    EXPECT_FALSE(report.itemText->changes.empty());
    EXPECT_EQ(report.itemTextAt, std::int64_t(teleport) - kRomAddressBase);
    // The old text stays where it was: FireRed's and LeafGreen's was ROAR's description, the
    // others' a text of the item's own.
    EXPECT_EQ(report.oldItemTextAt, std::int64_t(wordAt(before, slotOf(kTm05))) - kRomAddressBase);
    EXPECT_EQ(report.oldItemTextOwn, !demo::DemoItemsShareMoveDescriptions(layout()));
    EXPECT_THAT(report.describe(), HasSubstr("of the description pointer of TM05's item"));
    const MachineItemText text = MachineItemTexts(image)[kTm05];
    EXPECT_EQ(text.text, demo::DemoMoveDescription(layout(), kTeleport));
    EXPECT_EQ(text.describesMove, true);
    // One save: the journal holds it as one entry, of exactly the bytes that changed, and
    // undo and redo take both changes back and make them again together.
    const std::vector<JournalEntry> entries = image.journal().entries();
    ASSERT_EQ(entries.size(), 1u);
    std::vector<JournalChange> changed;
    for (const std::size_t at : DifferingBytes(before, after)) {
        changed.push_back({std::int64_t(at), std::uint8_t(before[at]), std::uint8_t(after[at])});
    }
    std::vector<JournalChange> journalled = entries[0].changes;
    std::sort(journalled.begin(), journalled.end(),
              [](const JournalChange& a, const JournalChange& b) { return a.offset < b.offset; });
    EXPECT_EQ(journalled, changed);
    EXPECT_THAT(entries[0].table, HasSubstr(" and the description pointer of TM05's item"));
    const HistoryStep undone = UndoLastSave(image);
    EXPECT_EQ(undone.saves.size(), 1u);
    EXPECT_TRUE(ReadFile(m_rom) == before);
    RedoLastUndo(image);
    EXPECT_TRUE(ReadFile(m_rom) == after);
    const JournalHistory history = ReadHistory(image);
    EXPECT_EQ(history.entries.size(), 3u);
    EXPECT_EQ(history.applied, std::vector<int>{1});
}

TEST_P(ItemTextTest, AnEditOfTwoEntriesAsEarlierJournalsHoldItIsUndoneWhole)
{
    // Journals written before a set was one entry hold the machine's entry and its item's
    // pointer as two entries of one group: they still undo, redo and give the bytes before the
    // journal together.
    RomImage image = open(layout());
    const std::string before = ReadFile(m_rom);
    const std::int64_t entry = image.tmTable()->offset + 2 * kTm05;
    const std::int64_t descriptions = image.located().moveDescriptions().place->offset;
    const std::uint32_t teleport = wordAt(before, descriptions + 4 * (kTeleport - 1));
    {
        const SaveGroup group(image);
        const std::array<std::uint8_t, 2> held = {std::uint8_t(before[std::size_t(entry)]),
                                                  std::uint8_t(before[std::size_t(entry + 1)])};
        const std::array<ByteChange, 2> move = {ByteChange{0, held[0], std::uint8_t(kTeleport)},
                                                ByteChange{1, held[1], 0}};
        image.saveTableBytes("the entry of TM05", entry, held, move);
        std::array<std::uint8_t, 4> pointer{};
        std::vector<ByteChange> repointed;
        for (std::size_t i = 0; i < 4; ++i) {
            pointer[i] = std::uint8_t(before[std::size_t(slotOf(kTm05)) + i]);
            const std::uint8_t wanted = std::uint8_t(teleport >> (8 * i));
            if (wanted != pointer[i]) {
                repointed.push_back({std::int64_t(i), pointer[i], wanted});
            }
        }
        image.saveTableBytes("the description pointer of TM05's item", slotOf(kTm05), pointer,
                             repointed);
    }
    const std::string after = ReadFile(m_rom);
    ASSERT_EQ(image.journal().entries().size(), 2u);
    EXPECT_EQ(wordAt(after, slotOf(kTm05)), teleport);

    const HistoryStep undone = UndoLastSave(image);
    EXPECT_EQ(undone.saves.size(), 2u);
    EXPECT_TRUE(ReadFile(m_rom) == before);
    RedoLastUndo(image);
    EXPECT_TRUE(ReadFile(m_rom) == after);
    std::vector<std::uint8_t> bytes(after.begin(), after.end());
    bytes = BytesBeforeJournal(ReadHistory(image), std::move(bytes));
    EXPECT_TRUE(std::string(bytes.begin(), bytes.end()) == before);
}

TEST_P(ItemTextTest, KeptItemTextChangesOnlyTheEntry)
{
    RomImage image = open(layout());
    const std::string before = ReadFile(m_rom);
    const std::int64_t entry = image.tmTable()->offset + 2 * kTm05;

    const MachineSaveReport report = image.setMachineMove(kTm05, kTeleport, {.keepItemText = true});

    EXPECT_EQ(DifferingBytes(before, ReadFile(m_rom)),
              std::vector<std::size_t>{std::size_t(entry)});
    EXPECT_FALSE(report.itemText);
    EXPECT_TRUE(report.itemTextKept);
    EXPECT_THAT(report.describe(), HasSubstr("; its item text was left: kept as it was"));
}

INSTANTIATE_TEST_SUITE_P(Families, ItemTextTest,
                         ::testing::Values(Family{"BPRE", 0, 0x3DE1D4},
                                           Family{"BPGE", 10, 0x3DBB0C},
                                           Family{"BPEE", 0, 0x586B4C}, Family{"AXVE", 1, 0x3C872C},
                                           Family{"AXPD", 0, 0x3D44F4}),
                         [](const auto& info) {
                             return std::string(info.param.code) + "Revision" +
                                    std::to_string(info.param.revision);
                         });

// Where the item's text cannot be pointed at the new move's, the machine is set all the same and
// the report says why its item was left.
struct LeftCase {
    const char* name;
    const char* code;
    int revision;
    // Makes the image so.
    void (*spoil)(demo::DemoRomLayout& layout, std::vector<std::uint8_t>& image);
    std::uint16_t move;
    const char* reason;
};

class ItemTextLeftTest : public ::testing::TestWithParam<LeftCase> {};

TEST_P(ItemTextLeftTest, TheMachineIsSetAndTheItemLeftWithTheReason)
{
    const LeftCase& row = GetParam();
    TempDir dir;
    demo::DemoRomLayout layout = demo::DemoLayoutOf(row.code, row.revision);
    std::vector<std::uint8_t> bytes = demo::BuildDemoRom(layout);
    row.spoil(layout, bytes);
    WriteFile(dir / "rom.gba", bytes);
    RomImage image = RomImage::Open(dir / "rom.gba", {dir / "Data"});
    const std::string before = ReadFile(dir / "rom.gba");
    const std::int64_t entry = image.tmTable()->offset + 2 * kTm05;

    const MachineSaveReport report = image.setMachineMove(kTm05, row.move);

    for (const std::size_t at : DifferingBytes(before, ReadFile(dir / "rom.gba"))) {
        EXPECT_TRUE(std::int64_t(at) == entry || std::int64_t(at) == entry + 1) << at;
    }
    EXPECT_EQ(image.machineMove(kTm05), row.move);
    EXPECT_FALSE(report.itemText);
    EXPECT_FALSE(report.itemTextKept);
    EXPECT_THAT(report.itemTextLeft, HasSubstr(row.reason));
    EXPECT_THAT(report.describe(), HasSubstr("; its item text was left: "));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ItemTextLeftTest,
    ::testing::Values(
        // TM01's item record holds another item's id: the table fails its check.
        LeftCase{"ItemTableFailsItsCheck", "BPRE", 0,
                 [](demo::DemoRomLayout& layout, std::vector<std::uint8_t>& image) {
                     const std::int64_t id = demo::DemoItemPlacesOf(layout)->items +
                                             kFirstMachineItem * kItemRecordBytes + kItemIdAt;
                     image[std::size_t(id)] = 0x01;
                 },
                 kTeleport, "item 289 (TM01) holds the id"},
        // Without the routines Ruby keeps no pointer the program knows: a place its shape alone
        // shows is not written.
        LeftCase{"ItemTableFoundByItsShapeAlone", "AXVE", 1,
                 [](demo::DemoRomLayout& layout, std::vector<std::uint8_t>& image) {
                     layout.routines = false;
                     image = demo::BuildDemoRom(layout);
                 },
                 kTeleport, "the item table"},
        LeftCase{"NoMove", "BPEE", 0, [](demo::DemoRomLayout&, std::vector<std::uint8_t>&) {}, 0,
                 "move 0 (none) has no description"}),
    [](const auto& info) { return std::string(info.param.name); });

// Where no routine of the game names them, the places a profile gives for the item table and the
// move descriptions are verified and, verified, written as the game's own would be; a place
// that fails is passed over with the reason, and the item left.
TEST(ItemTextProfileTest, TheProfilesPlacesAreVerifiedBeforeTheyAreWritten)
{
    TempDir dir;
    demo::DemoRomLayout layout = demo::DemoLayoutOf("AXVE", 1);
    layout.routines = false;
    WriteFile(dir / "rom.gba", demo::BuildDemoRom(layout));
    const demo::DemoItemPlaces places = *demo::DemoItemPlacesOf(layout);
    const std::string names = "[Nameoffset]\noffset=" + std::to_string(layout.nameOffset) +
                              "\n[Dataoffset]\noffset=" + std::to_string(layout.tmOffset) + "\n";
    auto openWith = [&](const std::string& profile) {
        WriteFile(dir / "user.ini", names + profile);
        return RomImage::Open(dir / "rom.gba", {dir / "Data", {}, dir / "user.ini"});
    };

    {
        RomImage image = openWith(
            "[Items]\noffset=" + std::to_string(places.items) +
            "\n[Movedescriptions]\noffset=" + std::to_string(places.moveDescriptions) + "\n");
        for (const TableKind kind : {TableKind::Items, TableKind::MoveDescriptions}) {
            const TableFinding& finding = image.located()[kind];
            ASSERT_TRUE(finding.place) << finding.problem();
            EXPECT_EQ(finding.place->source(), PlaceSource::Profile) << TableName(kind);
            EXPECT_TRUE(finding.place->writable());
        }
        const std::string before = ReadFile(dir / "rom.gba");
        const MachineSaveReport report = image.setMachineMove(kTm05, kTeleport);
        ASSERT_TRUE(report.itemText) << report.itemTextLeft;
        const std::string after = ReadFile(dir / "rom.gba");
        const std::int64_t slot = places.items +
                                  std::int64_t(kFirstMachineItem + kTm05) * kItemRecordBytes +
                                  kItemDescriptionAt;
        EXPECT_EQ(wordAt(after, slot),
                  wordAt(before, places.moveDescriptions + 4 * (kTeleport - 1)));
        const std::int64_t entry = layout.tmOffset + 2 * kTm05;
        for (const std::size_t at : DifferingBytes(before, after)) {
            EXPECT_TRUE(std::int64_t(at) == entry ||
                        (std::int64_t(at) >= slot && std::int64_t(at) < slot + 4))
                << at;
        }
    }

    // One record off: the item table's place fails its check and is not used.
    RomImage image =
        openWith("[Items]\noffset=" + std::to_string(places.items + kItemRecordBytes) + "\n");
    const TableFinding& items = image.located()[TableKind::Items];
    EXPECT_TRUE(!items.place || !items.place->writable());
    bool said = false;
    for (const Attempt& attempt : items.attempts) {
        said = said || (attempt.line == 6 && !attempt.verified);
    }
    EXPECT_TRUE(said);
    const MachineSaveReport report = image.setMachineMove(kTm05 + 1, kTeleport);
    EXPECT_FALSE(report.itemText);
    EXPECT_THAT(report.itemTextLeft, HasSubstr("the item table"));
}

} // namespace
} // namespace rom
