// Tests of finding the tables: every version of the fact tables from its own pointers or a scan,
// the layout of a hack that moved its tables, a profile the game's pointer overrides (and one the
// user asked for), places that fail their checks, the battle moves that only a profile or a scan
// finds (the scan made when they are first asked for, if the open needs no other), and the
// checks themselves.

#include "rom/battle_moves.h"
#include "rom/cartridge_header.h"
#include "rom/code_facts.h"
#include "rom/demo/demo_learner_tables.h"
#include "rom/demo/demo_rom.h"
#include "rom/move_names.h"
#include "rom/offset_text.h"
#include "rom/rom_image.h"
#include "rom/testing/temp_dir.h"
#include "rom/tm_list.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace rom {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::StartsWith;
using testing::TempDir;
using testing::WriteFile;

// A layout whose tables only the pointers above and the scan find: no routine of the game's
// code is laid, for the tests of those ways.
demo::DemoRomLayout withoutRoutines(demo::DemoRomLayout layout)
{
    layout.routines = false;
    return layout;
}

class LocatorTest : public ::testing::Test {
protected:
    LocatorTest() { std::filesystem::create_directories(m_dir / "Data"); }

    std::filesystem::path write(const std::vector<std::uint8_t>& image,
                                const std::string& name = "rom.gba")
    {
        WriteFile(m_dir / name, image);
        return m_dir / name;
    }
    void writeProfile(const std::string& name, const std::string& text)
    {
        WriteFile(m_dir / "Data" / name, text);
    }
    RomImage open(const std::filesystem::path& rom, const std::filesystem::path& profile = {})
    {
        return RomImage::Open(rom, {m_dir / "Data", {}, profile});
    }
    // Opened, and the battle moves looked for as the windows that show them ask for them.
    RomImage openAll(const std::filesystem::path& rom)
    {
        RomImage image = open(rom);
        image.locateDeferredTables();
        return image;
    }

    TempDir m_dir;
};

std::vector<std::uint16_t> tmEntries(const RomImage& image)
{
    std::vector<std::uint16_t> entries;
    for (int i = 0; i < image.machineCount(); ++i) {
        entries.push_back(image.machineMove(i));
    }
    return entries;
}

class EveryVersionTest : public LocatorTest, public ::testing::WithParamInterface<VersionFacts> {};

// Without any profile, every table is found where the game reads it: through the game's code in
// a retail version, whose routines are known (nothing is scanned, nothing waits); otherwise from
// the header block or the version's pointer slot where they are known, by a scan, which makes the
// place one to show and not to write, where not.
TEST_P(EveryVersionTest, FindsEveryTableWithoutAProfile)
{
    const VersionFacts& facts = GetParam();
    const demo::DemoRomLayout layout = demo::DemoLayoutOf(facts.gameCode, facts.revision);
    RomImage image = open(write(demo::BuildDemoRom(layout)));
    const GameIdentity game = *IdentifyGame(facts.gameCode, facts.revision);
    const bool retail = FindRetailPlace({facts.gameCode, facts.revision}, FactTable::TmList);

    ASSERT_TRUE(image.game());
    EXPECT_EQ(image.game()->game, game.game);
    EXPECT_EQ(image.moveNameList(), demo::DemoMoveNamesFor(layout));
    EXPECT_EQ(image.moveNames().recordBytes, game.moveNameBytes());
    ASSERT_TRUE(image.tmTable()) << image.tmProblem();
    EXPECT_EQ(image.tmTable()->offset, facts.tmList);
    EXPECT_EQ(tmEntries(image), demo::DemoTmMoves());
    const LocatedTables& located = image.located();
    ASSERT_TRUE(located.compatibility().place) << located.compatibility().problem();
    EXPECT_EQ(located.compatibility().place->offset, facts.compatibility);
    ASSERT_TRUE(located.speciesNames().place) << located.speciesNames().problem();
    EXPECT_EQ(located.speciesNames().place->recordBytes, game.speciesNameBytes());
    if (retail) {
        for (const TableFinding& finding : located.all) {
            ASSERT_TRUE(finding.place) << finding.problem();
            EXPECT_EQ(finding.place->source(), PlaceSource::Routine) << TableName(finding.kind);
            EXPECT_TRUE(finding.place->writable()) << TableName(finding.kind);
        }
        // The counts are the game's code's: the egg's number, where the HMs begin, the
        // version's move names.
        EXPECT_EQ(located.counts().moves, kMoveCount);
        EXPECT_EQ(located.counts().species, kSpeciesCount);
        EXPECT_EQ(located.counts().machineSet(), MachineSet{});
        EXPECT_THAT(located.countSources,
                    ElementsAre(StartsWith("412 species: the egg's number CanMonLearnTMHM"),
                                StartsWith("50 TMs: "), StartsWith("354 moves: the version's")));
        EXPECT_FALSE(located.scanned);
        EXPECT_FALSE(located.routinesSearched);
        EXPECT_FALSE(located.hasDeferred());
        EXPECT_EQ(located.battleMoves().place->offset, demo::LearnerPlacesOf(layout).battleMoves);
        EXPECT_EQ(located.hmMoveList().place->offset, *demo::LearnerPlacesOf(layout).hmMoveList);
        EXPECT_TRUE(image.tmProblem().empty()) << image.tmProblem();
        return;
    }
    EXPECT_EQ(image.moveNames().source(),
              game.hasHeaderBlock() ? PlaceSource::HeaderPointer : PlaceSource::StructureScan);
    const VersionFacts& layoutFacts = *FindVersionFacts(facts.gameCode, game.layoutRevision);
    EXPECT_EQ(image.tmTable()->source(),
              layoutFacts.tmListPointerAt ? PlaceSource::PointerSlot : PlaceSource::StructureScan);
    EXPECT_EQ(image.tmTable()->writable(), bool(layoutFacts.tmListPointerAt));
    // No such version has a known slot for the battle moves: a scan finds them, at open when it
    // is made for another table, otherwise when they are first asked for.
    const std::vector<const TableFinding*> others = {
        &located.moveNames(), &located.tmList(), &located.compatibility(), &located.speciesNames()};
    const bool otherScanned = std::any_of(others.begin(), others.end(), [](const TableFinding* f) {
        return f->place->source() == PlaceSource::StructureScan;
    });
    EXPECT_EQ(located.scanned, otherScanned);
    image.locateDeferredTables();
    EXPECT_TRUE(located.scanned);
    ASSERT_TRUE(located.battleMoves().place) << located.battleMoves().problem();
    EXPECT_EQ(located.battleMoves().place->offset, demo::LearnerPlacesOf(layout).battleMoves);
    EXPECT_EQ(located.battleMoves().place->source(), PlaceSource::StructureScan);
    EXPECT_FALSE(located.battleMoves().place->writable());
}

INSTANTIATE_TEST_SUITE_P(Versions, EveryVersionTest, ::testing::ValuesIn(AllVersionFacts()),
                         [](const auto& info) {
                             return std::string(info.param.gameCode) + "Revision" +
                                    std::to_string(info.param.revision);
                         });

struct HackCase {
    const char* code;
    // Whether the game's pointers to the move names are known (else a scan finds them).
    bool namesFromPointer;
};

class MovedTablesTest : public LocatorTest, public ::testing::WithParamInterface<HackCase> {};

// A hack moved the move names and the TM/HM list to free space and rewrote the pointers; the old
// places still hold tables (the old list teaching POUND as TM01), which nothing reads.
TEST_P(MovedTablesTest, TheTablesAreReadWhereTheGameNowReadsThem)
{
    demo::DemoRomLayout layout = demo::DemoLayoutOf(GetParam().code, 0);
    layout.movedTables = true;
    const std::filesystem::path rom = write(demo::BuildDemoRom(layout));
    // A profile of the unmodified game, as a shipped one would be.
    writeProfile(std::string(GetParam().code) + ".ini",
                 "[Nameoffset]\r\noffset=" + std::to_string(layout.nameOffset) +
                     "\r\n[Dataoffset]\r\noffset=" + std::to_string(layout.tmOffset) + "\r\n");

    RomImage image = open(rom);

    ASSERT_TRUE(image.tmTable()) << image.tmProblem();
    EXPECT_EQ(image.tmTable()->offset, demo::DemoMovedTmOffset(layout));
    EXPECT_EQ(image.machineMove(0), demo::DemoTmMoves()[0]);
    // The routines' literals are the pointers the hack rewrote: the game's code leads there.
    EXPECT_THAT(image.located().tmList().notes, Contains(HasSubstr("the game's code wins")));
    if (GetParam().namesFromPointer) {
        EXPECT_EQ(image.moveNames().usedBegin(), demo::DemoMovedNameOffset(layout));
    }
    // The save goes where the game reads, and nowhere else.
    const std::string before = testing::ReadFile(rom);
    image.setMachineMove(0, 100, {.keepItemText = true});
    const std::vector<std::size_t> changed =
        testing::DifferingBytes(before, testing::ReadFile(rom));
    const std::size_t entry = std::size_t(demo::DemoMovedTmOffset(layout));
    EXPECT_EQ(changed, (std::vector<std::size_t>{entry, entry + 1}));

    // Asked for, the profile's place is used, and the game's pointer is not followed.
    const RomImage asked = open(rom, m_dir / "Data" / (std::string(GetParam().code) + ".ini"));
    ASSERT_TRUE(asked.tmTable());
    EXPECT_EQ(asked.tmTable()->offset, layout.tmOffset);
    EXPECT_EQ(asked.machineMove(0), demo::kDemoStaleTm01Move);
}

INSTANTIATE_TEST_SUITE_P(Hacks, MovedTablesTest,
                         ::testing::Values(HackCase{"BPRE", true}, HackCase{"BPEE", true},
                                           HackCase{"AXVE", false}),
                         [](const auto& info) { return std::string(info.param.code); });

TEST_F(LocatorTest, WithoutAProfileAScanFindsTheMovedTablesAndNotTheOldOnes)
{
    demo::DemoRomLayout layout = demo::DemoLayoutOf("AXVF", 0);
    layout.movedTables = true;
    const RomImage image = open(write(demo::BuildDemoRom(layout)));

    EXPECT_EQ(image.moveNames().source(), PlaceSource::StructureScan);
    EXPECT_EQ(image.moveNames().usedBegin(), demo::DemoMovedNameOffset(layout));
    ASSERT_TRUE(image.tmTable());
    EXPECT_EQ(image.tmTable()->source(), PlaceSource::StructureScan);
    EXPECT_EQ(image.tmTable()->offset, demo::DemoMovedTmOffset(layout));
    EXPECT_EQ(image.machineMove(0), demo::DemoTmMoves()[0]);
}

TEST_F(LocatorTest, TheUnusedCopyOfTheListIsNamedWhenItDiffers)
{
    demo::DemoRomLayout layout = demo::DemoLayoutOf("BPRE", 0);
    layout.movedTables = true;
    const RomImage image = open(write(demo::BuildDemoRom(layout)));

    EXPECT_THAT(
        image.located().tmList().notes,
        Contains(HasSubstr("the game's unused copy of the TM/HM list at 0x45A5A4 differs "
                           "from the live one in 1 entry (first TM01: 1 there, 264 here)")));
}

TEST_F(LocatorTest, AProfilePlaceThatFailsItsChecksIsReportedAndThePointerUsed)
{
    const std::filesystem::path rom =
        write(demo::BuildDemoRom(withoutRoutines(demo::DemoLayoutOf("BPRE", 0))));
    writeProfile("BPRE.ini",
                 "[Nameoffset]\r\noffset=1000000\r\n[Dataoffset]\r\noffset=1000000\r\n");
    const RomImage image = open(rom);

    EXPECT_EQ(image.moveNames().source(), PlaceSource::HeaderPointer);
    EXPECT_THAT(image.located().moveNames().tried(),
                Contains(HasSubstr("gives 0xF4233: fails: record 0 is not the placeholder")));
    ASSERT_TRUE(image.tmTable());
    EXPECT_EQ(image.tmTable()->source(), PlaceSource::PointerSlot);
    EXPECT_THAT(image.located().tmList().tried(), Contains(HasSubstr("gives 0xF4240: fails: ")));
}

// The battle moves have no pointer slot: a table of their shape is taken only where a pointer in
// the ROM refers to it, wherever that is.
TEST_F(LocatorTest, TheBattleMovesAreTakenOnlyWhereAPointerRefersToThem)
{
    const demo::DemoRomLayout layout = withoutRoutines(demo::DemoLayoutOf("BPRE", 0));
    const std::int64_t real = demo::LearnerPlacesOf(layout).battleMoves;
    const std::size_t bytes = std::size_t(kBattleMoveRecords) * kBattleMoveRecordBytes;
    std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
    constexpr std::int64_t kDecoy = 0xD00000;
    std::copy(image.begin() + real, image.begin() + real + std::int64_t(bytes),
              image.begin() + kDecoy);
    const RomImage found = openAll(write(image, "found.gba"));
    const TableFinding& battle = found.located().battleMoves();
    ASSERT_TRUE(battle.place) << battle.problem();
    EXPECT_EQ(battle.place->offset, real);
    EXPECT_EQ(battle.place->origin(),
              "a scan, referred to from " + HexOffset(demo::kDemoBattleMovesPointerAt));
    EXPECT_THAT(battle.place->checks, Contains("a pointer in the ROM refers to it"));
    EXPECT_TRUE(battle.notes.empty()) << battle.notes[0];

    // Without the pointer neither copy is taken; pointing at the copy makes it the table.
    auto pointAt = [&](std::uint32_t address) {
        for (int i = 0; i < 4; ++i) {
            image[std::size_t(demo::kDemoBattleMovesPointerAt + i)] =
                std::uint8_t(address >> (8 * i));
        }
    };
    pointAt(0xFFFFFFFF);
    const RomImage unreferenced = openAll(write(image, "unreferenced.gba"));
    EXPECT_FALSE(unreferenced.located().battleMoves().place);
    EXPECT_THAT(unreferenced.located().battleMoves().problem(),
                HasSubstr("a scan: no place of its shape that a pointer refers to"));
    pointAt(std::uint32_t(kRomAddressBase + kDecoy));
    const RomImage moved = openAll(write(image, "moved.gba"));
    ASSERT_TRUE(moved.located().battleMoves().place);
    EXPECT_EQ(moved.located().battleMoves().place->offset, kDecoy);
}

TEST_F(LocatorTest, ABattleMovePlaceOfAProfileThatFailsIsReportedAndTheScanWins)
{
    const demo::DemoRomLayout layout = withoutRoutines(demo::DemoLayoutOf("BPRE", 0));
    const std::int64_t real = demo::LearnerPlacesOf(layout).battleMoves;
    const std::filesystem::path rom = write(demo::BuildDemoRom(layout));
    // One record off: the profile's "move 0" is POUND.
    writeProfile("BPRE.ini", "[Nameoffset]\r\noffset=" + std::to_string(layout.nameOffset) +
                                 "\r\n[Dataoffset]\r\noffset=" + std::to_string(layout.tmOffset) +
                                 "\r\n[Battlemoves]\r\noffset=" + std::to_string(real + 12) +
                                 "\r\n");
    const RomImage image = openAll(rom);
    const TableFinding& battle = image.located().battleMoves();

    ASSERT_TRUE(battle.place) << battle.problem();
    EXPECT_EQ(battle.place->offset, real);
    EXPECT_EQ(battle.place->source(), PlaceSource::StructureScan);
    EXPECT_THAT(battle.tried()[0], HasSubstr("line 6 gives " + HexOffset(real + 12) +
                                             ": fails: move 0 is not all zeros"));
    EXPECT_THAT(image.located().report(),
                Contains("  note: the profile gives " + HexOffset(real + 12) +
                         ", which fails its check; a scan finds " + HexOffset(real) +
                         ", which a pointer at " + HexOffset(demo::kDemoBattleMovesPointerAt) +
                         " refers to: the scan's place is used"));
}

// Where the file is scanned anyway, a profile's place of the battle moves is compared with what
// the scan finds: the profile's place stays in use, and the difference is said.
TEST_F(LocatorTest, ABattleMovePlaceOfAProfileThatAScanDisagreesWithIsReported)
{
    // French Ruby: no slot of its TM list is known, so the file is scanned.
    const demo::DemoRomLayout layout = demo::DemoLayoutOf("AXVF", 0);
    const std::int64_t real = demo::LearnerPlacesOf(layout).battleMoves;
    std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
    constexpr std::int64_t kCopy = 0xD00000;
    std::copy(image.begin() + real,
              image.begin() + real + std::int64_t(kBattleMoveRecords) * kBattleMoveRecordBytes,
              image.begin() + kCopy);
    const std::filesystem::path rom = write(image);
    writeProfile("AXVF.ini", "[Battlemoves]\r\noffset=" + std::to_string(kCopy) + "\r\n");
    const RomImage opened = open(rom);
    const TableFinding& battle = opened.located().battleMoves();

    ASSERT_TRUE(opened.located().scanned);
    ASSERT_TRUE(battle.place) << battle.problem();
    EXPECT_EQ(battle.place->offset, kCopy);
    EXPECT_EQ(battle.place->source(), PlaceSource::Profile);
    EXPECT_THAT(battle.notes,
                Contains("the profile gives " + HexOffset(kCopy) + ", but a scan finds " +
                         HexOffset(real) + ", which a pointer at " +
                         HexOffset(demo::kDemoBattleMovesPointerAt) +
                         " refers to: the profile's place is used"));
}

// FireRed's other tables come from its own pointers, so the open reads no more than they need:
// the battle moves, which only a scan finds, wait until they are asked for, and are then found
// once, where the scan at open used to find them.
TEST_F(LocatorTest, TheBattleMovesAloneWaitForTheirScanUntilAskedFor)
{
    const demo::DemoRomLayout layout = withoutRoutines(demo::DemoLayoutOf("BPRE", 0));
    const std::int64_t real = demo::LearnerPlacesOf(layout).battleMoves;
    const std::filesystem::path rom = write(demo::BuildDemoRom(layout));
    RomImage image = open(rom);
    const LocatedTables& located = image.located();
    const TableFinding& battle = located.battleMoves();
    const std::string waiting(kDeferredScan);

    EXPECT_FALSE(located.scanned);
    EXPECT_TRUE(battle.deferred);
    EXPECT_FALSE(battle.place);
    EXPECT_THAT(battle.tried(), ElementsAre(waiting));
    EXPECT_EQ(battle.problem(), "the battle-move table of " + rom.string() +
                                    " was not found and verified; " + waiting);
    EXPECT_THAT(located.report(), Contains("  tried: " + waiting));

    image.locateDeferredTables();
    EXPECT_TRUE(located.scanned);
    EXPECT_FALSE(located.hasDeferred());
    ASSERT_TRUE(battle.place) << battle.problem();
    EXPECT_EQ(battle.place->offset, real);
    EXPECT_EQ(battle.place->source(), PlaceSource::StructureScan);
    EXPECT_THAT(battle.tried(),
                ElementsAre("a scan finds " + HexOffset(real) +
                            ", referred to 1 time (first from " +
                            HexOffset(demo::kDemoBattleMovesPointerAt) + "): verified"));
    EXPECT_EQ(battle.problem(), "");

    // Found once: a table since wiped in the file is not looked for again.
    std::vector<std::uint8_t> wiped = demo::BuildDemoRom(layout);
    std::fill_n(wiped.begin() + real, 12 * 2, 0xEE);
    WriteFile(rom, wiped);
    image.locateDeferredTables();
    ASSERT_TRUE(battle.place);
    EXPECT_EQ(battle.place->offset, real);
    EXPECT_EQ(battle.tried().size(), 1u);
}

// The scan made on demand reads the descriptor of the open, and only while the path still names
// that file and the file is still the ROM that was opened; otherwise the battle moves stay not
// found, and the reason is said.
TEST_F(LocatorTest, NoBattleMoveScanIsMadeOfAFileThatIsNoLongerTheRomOpened)
{
    const demo::DemoRomLayout layout = withoutRoutines(demo::DemoLayoutOf("BPRE", 0));
    const std::vector<std::uint8_t> bytes = demo::BuildDemoRom(layout);
    auto changed = [&](std::int64_t at) {
        std::vector<std::uint8_t> other = bytes;
        other[std::size_t(at)] ^= 0x01;
        return other;
    };
    struct Case {
        const char* name;
        std::function<void(const std::filesystem::path&)> change;
        std::string reason;
    };
    const Case cases[] = {
        {"TM entry written in place",
         [&](const auto& rom) { WriteFile(rom, changed(layout.tmOffset)); },
         "its TM table changed since it was opened"},
        {"move name written in place",
         [&](const auto& rom) { WriteFile(rom, changed(layout.nameOffset)); },
         "its move-name table changed since it was opened"},
        {"cut short", [](const auto& rom) { std::filesystem::resize_file(rom, 0x800000); },
         "it holds 8388608 bytes, not " + std::to_string(bytes.size())},
        {"replaced",
         [&](const auto& rom) {
             WriteFile(m_dir / "other.gba", bytes);
             std::filesystem::rename(m_dir / "other.gba", rom);
         },
         "another file has taken its place"},
        {"removed", [](const auto& rom) { std::filesystem::remove(rom); },
         "it cannot be found: No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path rom = write(bytes, "changed.gba");
        RomImage image = open(rom);
        c.change(rom);
        image.locateDeferredTables();
        const TableFinding& battle = image.located().battleMoves();
        EXPECT_FALSE(image.located().scanned);
        EXPECT_FALSE(battle.place);
        EXPECT_FALSE(battle.deferred);
        EXPECT_THAT(battle.tried(), ElementsAre("a scan: not made: " + rom.string() +
                                                " is no longer the ROM that was opened: " +
                                                c.reason + "; open it again to find them"));
        EXPECT_THAT(battle.problem(), HasSubstr("not found and verified; a scan: not made: "));
    }
}

// The scan made on demand compares a profile's places that no pointer of the game confirms, as a
// scan at open does.
TEST_F(LocatorTest, TheScanOnDemandComparesAProfilesUnconfirmedPlaces)
{
    // English Ruby has no header block: no pointer of the game confirms its move names.
    const demo::DemoRomLayout layout = withoutRoutines(demo::DemoLayoutOf("AXVE", 0));
    const demo::DemoLearnerPlaces places = demo::LearnerPlacesOf(layout);
    std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
    const std::int64_t names = layout.nameOffset - 13;
    constexpr std::int64_t kCopy = 0xD00000;
    std::copy(image.begin() + names, image.begin() + names + 355 * 13, image.begin() + kCopy);
    const std::filesystem::path rom = write(image);
    writeProfile("AXVE.ini",
                 "[Nameoffset]\r\noffset=" + std::to_string(kCopy + 13) +
                     "\r\n[Dataoffset]\r\noffset=" + std::to_string(layout.tmOffset) +
                     "\r\n[Compatibility]\r\noffset=" + std::to_string(places.compatibility) +
                     "\r\n[Speciesnames]\r\noffset=" + std::to_string(places.speciesNames) +
                     "\r\n");
    RomImage opened = open(rom);
    const LocatedTables& located = opened.located();
    ASSERT_FALSE(located.scanned);
    EXPECT_EQ(opened.moveNames().offset, kCopy);
    EXPECT_TRUE(located.moveNames().notes.empty());

    opened.locateDeferredTables();
    EXPECT_EQ(opened.moveNames().offset, kCopy);
    EXPECT_THAT(
        located.moveNames().notes,
        ElementsAre(StartsWith("the profile gives " + HexOffset(kCopy) + ", but a scan finds " +
                               HexOffset(names) + ", which a pointer at ")));
    ASSERT_TRUE(located.battleMoves().place) << located.battleMoves().problem();
    EXPECT_EQ(located.battleMoves().place->offset, places.battleMoves);
}

TEST_F(LocatorTest, TwoListsThatPointersReferToLeaveTheRomReadOnly)
{
    demo::DemoRomLayout layout = demo::DemoLayoutOf("AXVF", 0);
    std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
    // A second list, and a pointer to it in the made-up code: nothing says which the game reads.
    std::copy(image.begin() + layout.tmOffset, image.begin() + layout.tmOffset + 116,
              image.begin() + 0xD00000);
    const std::uint32_t address = 0x08D00000;
    for (int i = 0; i < 4; ++i) {
        image[std::size_t(0x410 + i)] = std::uint8_t(address >> (8 * i));
    }
    const RomImage opened = open(write(image));

    EXPECT_FALSE(opened.tmTable());
    EXPECT_THAT(opened.tmProblem(), HasSubstr("nothing says which one the game reads"));
}

TEST_F(LocatorTest, ARomWhoseTmListIsNowhereOpensReadOnlyAndIsNeverWritten)
{
    demo::DemoRomLayout layout = demo::DemoLayoutOf("BPRE", 0);
    std::vector<std::uint8_t> image = demo::BuildDemoRom(layout);
    for (const std::int64_t list : {std::int64_t(layout.tmOffset), std::int64_t(0x45A5A4)}) {
        std::fill(image.begin() + list, image.begin() + list + 116, 0xEE);
    }
    const std::filesystem::path rom = write(image);
    RomImage opened = open(rom);

    EXPECT_FALSE(opened.tmTable());
    EXPECT_THAT(opened.tmProblem(), HasSubstr("the game's pointer at 0x125A8C points to 0x45A80C: "
                                              "fails: 58 of its 58 entries"));
    EXPECT_THROW(opened.setMachineMove(0, 1), SaveError);
    EXPECT_EQ(testing::ReadFile(rom), std::string(image.begin(), image.end()));
}

TEST_F(LocatorTest, ACodeOfNoneOfTheGamesNeedsAProfile)
{
    const std::filesystem::path rom =
        write(demo::BuildDemoRom({"QTST", 0, 2388129, 4565004, /*learnerTables=*/false}));
    try {
        open(rom);
        ADD_FAILURE() << "the open succeeded";
    } catch (const RomError& error) {
        EXPECT_THAT(error.what(), HasSubstr("no profile for game code QTST at "));
        EXPECT_THAT(error.what(), HasSubstr("no profile gives its place"));
    }
    writeProfile("QTST.ini",
                 "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=4565004\r\n");
    const RomImage image = open(rom);
    EXPECT_FALSE(image.game());
    EXPECT_EQ(image.moveNameList(), demo::DemoMoveNames());
}

struct CheckCase {
    const char* name;
    // Changes the bytes of the unmodified table.
    std::function<void(std::vector<std::uint8_t>&)> change;
    bool passesLenient;
    bool passesStrict;
    const char* reason;
};

std::vector<std::uint8_t> demoNames()
{
    const std::vector<std::uint8_t> image = demo::BuildDemoRom({});
    return {image.begin() + (2388129 - 13), image.begin() + (2388129 - 13 + 355 * 13)};
}

class MoveNameCheckTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(MoveNameCheckTest, PassesOrSaysWhy)
{
    std::vector<std::uint8_t> bytes = demoNames();
    GetParam().change(bytes);
    for (const bool strict : {false, true}) {
        std::string reason;
        const bool passed =
            CheckMoveNameBytes(bytes, 13, Charset::Western, strict, reason).has_value();
        EXPECT_EQ(passed, strict ? GetParam().passesStrict : GetParam().passesLenient) << strict;
        if (!passed) {
            EXPECT_THAT(reason, HasSubstr(GetParam().reason));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoveNameCheckTest,
    ::testing::Values(CheckCase{"Unmodified", [](std::vector<std::uint8_t>&) {}, true, true, ""},
                      CheckCase{"NoPlaceholder", [](std::vector<std::uint8_t>& b) { b[0] = 0xBB; },
                                false, false, "record 0 is not the placeholder"},
                      // A thirteen-letter name: its record has no end.
                      CheckCase{"OneNameWithoutEnd",
                                [](std::vector<std::uint8_t>& b) {
                                    std::fill(b.begin() + 13, b.begin() + 26, 0xBB);
                                },
                                true, false, "record 1 has no 0xFF within its 13 bytes"},
                      CheckCase{"ManyNamesWithoutEnd",
                                [](std::vector<std::uint8_t>& b) {
                                    std::fill(b.begin() + 13, b.end(), 0xBB);
                                },
                                false, false, "record 1 has no 0xFF"},
                      CheckCase{"AControlCode", [](std::vector<std::uint8_t>& b) { b[13] = 0xFD; },
                                true, false, "holds a byte with no character"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TmListCheck, AllowsAFewBadEntriesOnlyWhereAProfileOrPointerVouches)
{
    std::vector<std::uint8_t> bytes;
    for (const std::uint16_t move : demo::DemoTmMoves()) {
        bytes.push_back(std::uint8_t(move & 0xFF));
        bytes.push_back(std::uint8_t(move >> 8));
    }
    std::string reason;
    EXPECT_TRUE(CheckTmListBytes(bytes, 354, true, reason));
    bytes[8] = 0x90; // TM05: 0x190, move 400
    bytes[9] = 0x01;
    EXPECT_TRUE(CheckTmListBytes(bytes, 354, false, reason));
    EXPECT_FALSE(CheckTmListBytes(bytes, 354, true, reason));
    EXPECT_THAT(reason, HasSubstr("1 of its 58 entries (the first entry 5) hold no move number"));
    std::fill(bytes.begin(), bytes.end(), 0xEE);
    EXPECT_FALSE(CheckTmListBytes(bytes, 354, false, reason));
}

} // namespace
} // namespace rom
