// Tests of the open action and the fill action it runs: the dialog, the game's profile, the
// move list, and every load failure with its reason.

#include "editor/tests/editor_fixture.h"

#include "rom/hex_functions.h"

#include <gmock/gmock.h>

#include <functional>

namespace editor::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

TEST_F(EditorTest, OpenShowsTheDialogAndListsTheRomsMovesInRecordOrder)
{
    const auto rom = makeRom("demo.gba");
    const std::string before = ReadBytes(rom);
    const auto data = dataSnapshot();

    open(rom);

    ASSERT_EQ(m_view.dialogs().size(), 1u);
    EXPECT_EQ(m_view.dialogs()[0].filter, "GBA ROM (*.gba)|*.gba|All files (*)|*");
    EXPECT_EQ(m_view.dialogs()[0].title, "Open a Pokemon Advance ROM...");
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    EXPECT_EQ(list2().items.size(), 354u);
    EXPECT_EQ(m_form.romPath(), rom);
    EXPECT_EQ(m_form.gameCode(), "BPRE");
    EXPECT_EQ(m_form.profilePath(), dataFolder() / "BPRE.ini");
    EXPECT_EQ(m_form.workingFields().txtStart, "2388129");
    EXPECT_EQ(m_form.workingFields().txtDataOffset, "4565004");
    EXPECT_EQ(m_view.caption(), "Quillane Professional - BPRE");
    EXPECT_THAT(m_view.messages(), IsEmpty());
    ExpectUnchanged(before, rom);
    EXPECT_EQ(dataSnapshot(), data);
}

// Cancel changes nothing: the dialog is all that happens.
TEST_F(EditorTest, CancellingTheFirstDialogChangesNothing)
{
    m_view.clearLog();
    cancelOpen();

    EXPECT_THAT(m_view.log(), ElementsAre("dialog"));
    EXPECT_EQ(list2().items, std::vector<std::string>(44, "N/A"));
    EXPECT_FALSE(list1().enabled);
    EXPECT_EQ(m_view.caption(), kStartCaption);
    EXPECT_THAT(m_view.messages(), IsEmpty());
    EXPECT_TRUE(m_form.romPath().empty());
}

// A Cancel that closed the open document would lose the user's work: the ROM, its lists, the
// selections, the caption and Save all stay as they were.
TEST_F(EditorTest, CancellingAfterAnOpenKeepsTheRomAsItWas)
{
    const auto rom = makeRom("demo.gba");
    open(rom);
    selectTm(4);
    selectMove(99);
    cancelOpen();

    EXPECT_EQ(m_form.romPath(), rom);
    ASSERT_NE(m_form.session().rom(), nullptr);
    EXPECT_EQ(m_form.gameCode(), "BPRE");
    EXPECT_EQ(m_form.workingFields().txtStart, "2388129");
    EXPECT_EQ(m_view.caption(), "Quillane Professional - BPRE");
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    EXPECT_EQ(list1().selected, 4);
    EXPECT_EQ(list2().selected, 99);
    EXPECT_TRUE(m_view.saveEnabled());
    EXPECT_THAT(m_view.messages(), IsEmpty());
}

TEST_F(EditorTest, ARevisionOneRomUsesItsOwnProfile)
{
    const auto rom = makeRom("rev1.gba", {"BPRE", 1, 2388241, 4565100});
    open(rom);

    EXPECT_THAT(m_view.messages(), IsEmpty());
    EXPECT_EQ(m_form.profilePath(), dataFolder() / "BPRE-1.ini");
    EXPECT_EQ(m_form.workingFields().txtStart, "2388241");
    EXPECT_EQ(m_form.workingFields().txtDataOffset, "4565100");
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    selectTm(0);
    EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[0] - 1);
}

TEST_F(EditorTest, NamesEndAtFfAndTheBytesAfterItAreIgnored)
{
    const auto rom = makeRom("demo.gba");
    // "NO", FF, then letters that must not appear.
    Patch(rom, kNameOffset,
          {0xC8, 0xC9, 0xFF, 0xBB, 0xBC, 0xBD, 0xBB, 0xBC, 0xBD, 0xBB, 0xBC, 0xBD, 0xBB});
    open(rom);

    ASSERT_EQ(list2().items.size(), 354u);
    EXPECT_EQ(list2().items[0], "NO");
    EXPECT_EQ(list2().items[1], rom::demo::DemoMoveNames()[1]);
}

TEST_F(EditorTest, ARecordStartingWithFfIsAnEmptyItemInItsPlace)
{
    const auto rom = makeRom("demo.gba");
    Patch(rom, kNameOffset + 4 * 13, {0xFF, 0xBB, 0xBC});
    open(rom);

    ASSERT_EQ(list2().items.size(), 354u);
    EXPECT_EQ(list2().items[4], "");
    EXPECT_EQ(list2().items[3], rom::demo::DemoMoveNames()[3]);
    EXPECT_EQ(list2().items[5], rom::demo::DemoMoveNames()[5]);
}

TEST_F(EditorTest, AThirteenLetterNameWithoutFfIsReadWhole)
{
    const auto rom = makeRom("demo.gba");
    Patch(rom, kNameOffset, std::vector<std::uint8_t>(13, 0xBB));
    open(rom);

    EXPECT_EQ(list2().items[0], "AAAAAAAAAAAAA");
    EXPECT_EQ(list2().items[1], rom::demo::DemoMoveNames()[1]);
}

struct LastRecordCase {
    const char* name;
    const char* txtNumber;
    std::size_t listed;

    friend void PrintTo(const LastRecordCase& row, std::ostream* out) { *out << row.name; }
};

class LastRecordTest : public EditorTest, public ::testing::WithParamInterface<LastRecordCase> {};

// The open fills txtNumber from the table found; the fill lists records 0..txtNumber as the
// field then holds it.
TEST_P(LastRecordTest, ListsRecordsZeroToLastRecord)
{
    open(makeRom("demo.gba"));
    EXPECT_EQ(m_form.workingFields().txtNumber, "353");
    m_form.workingFields().txtNumber = GetParam().txtNumber;
    m_form.cmdAdd_Click();

    EXPECT_THAT(m_view.messages(), IsEmpty());
    const std::vector<std::string> expected(rom::demo::DemoMoveNames().begin(),
                                            rom::demo::DemoMoveNames().begin() +
                                                std::ptrdiff_t(GetParam().listed));
    EXPECT_EQ(list2().items, expected);
    EXPECT_EQ(m_view.caption(), "Quillane Professional - BPRE");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LastRecordTest,
    ::testing::Values(LastRecordCase{"Initial", "353", 354}, LastRecordCase{"Zero", "0", 1},
                      LastRecordCase{"Negative", "-1", 0},
                      // The leading number, rounded half to even: 2.5 is 2 and 3.5 is 4.
                      LastRecordCase{"HalfRoundsDown", "2.5", 3},
                      LastRecordCase{"HalfRoundsUp", "3.5 records", 5},
                      LastRecordCase{"NoNumber", "none", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A profile that lists more moves than the game makes the window list them all, and the working
// fields hold what the session found, so what the window shows and what it uses agree.
TEST_F(EditorTest, TheWorkingFieldsHoldTheTablesTheSessionFound)
{
    writeProfile("BPRE.ini", "[Nameoffset]\r\noffset=" + std::to_string(kNameOffset) +
                                 "\r\ncount=360\r\n[Dataoffset]\r\noffset=4565004\r\n");
    open(makeRom("demo.gba"));

    EXPECT_THAT(m_view.messages(), IsEmpty());
    ASSERT_NE(m_session.rom(), nullptr);
    EXPECT_EQ(m_session.rom()->moveNameList().size(), 360u);
    EXPECT_EQ(list2().items.size(), 360u);
    EXPECT_EQ(list2().items, m_session.rom()->moveNameList());
    const WorkingFields& fields = m_form.workingFields();
    EXPECT_EQ(fields.txtStart, std::to_string(kNameOffset));
    EXPECT_EQ(fields.txtLength, "13");
    EXPECT_EQ(fields.txtNumber, "359");
    EXPECT_EQ(fields.txtDataOffset, "4565004");

    // Move 358 can be chosen and saved for a TM.
    selectTm(0);
    selectMove(357);
    save();
    EXPECT_EQ(m_session.rom()->machineMove(0), 358);
}

class LoadFailureTest;

// Every failure of the open: the one load message with its reason, List1 enabled, the caption
// not updated, the ROM and Data/ untouched.
struct LoadFailureCase {
    const char* name;
    // Makes the ROM (and any profile) and returns the path the dialog answers.
    std::function<std::filesystem::path(LoadFailureTest&)> prepare;
    // The reason; "<data>" stands for the Data folder.
    std::string detail;
    std::size_t listedBeforeFailure;
    // The working fields afterwards.
    const char* txtStart;
    const char* txtDataOffset;

    friend void PrintTo(const LoadFailureCase& row, std::ostream* out) { *out << row.name; }
};

class LoadFailureTest : public EditorTest, public ::testing::WithParamInterface<LoadFailureCase> {
public:
    using EditorTest::dataFolder;
    using EditorTest::makeRom;
    using EditorTest::writeProfile;
    const rom::testing::TempDir& dir() const { return m_dir; }
};

TEST_P(LoadFailureTest, ShowsTheLoadMessageWithItsReasonAndChangesNoFile)
{
    const LoadFailureCase& row = GetParam();
    const std::filesystem::path rom = row.prepare(*this);
    const bool romExists = std::filesystem::exists(rom);
    const std::string before = romExists ? ReadBytes(rom) : std::string();
    const auto data = dataSnapshot();

    open(rom);

    ASSERT_EQ(m_view.messages().size(), 1u);
    const editor::EditorMessage& message = m_view.messages()[0];
    EXPECT_EQ(message.text, kLoadFailure);
    EXPECT_EQ(message.title, "Quillane Pro");
    EXPECT_EQ(message.icon, editor::MessageIcon::Critical);
    EXPECT_THAT(message.detail, HasSubstr(ReplaceAll(row.detail, "<data>", dataFolder().string())));
    EXPECT_EQ(m_form.romPath(), rom);
    EXPECT_TRUE(list1().enabled);
    EXPECT_EQ(list2().items.size(), row.listedBeforeFailure);
    EXPECT_EQ(m_view.caption(), kStartCaption);
    EXPECT_EQ(m_form.workingFields().txtStart, row.txtStart);
    EXPECT_EQ(m_form.workingFields().txtDataOffset, row.txtDataOffset);
    EXPECT_EQ(std::filesystem::exists(rom), romExists);
    if (romExists) {
        ExpectUnchanged(before, rom);
    }
    EXPECT_EQ(dataSnapshot(), data);
}

rom::demo::DemoRomLayout demoGame(const char* code, int revision = 0)
{
    return {code, revision, kNameOffset, kTmOffset};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoadFailureTest,
    ::testing::Values(
        LoadFailureCase{"NoProfileForTheGame",
                        [](LoadFailureTest& t) { return t.makeRom("x.gba", demoGame("QDMO")); },
                        "/QDMO.ini or <data>/QDMO.ini; the move-name table of ", 0, "", ""},
        LoadFailureCase{"GameCodeNotLettersOrDigits",
                        [](LoadFailureTest& t) {
                            const auto rom = t.makeRom("x.gba");
                            Patch(rom, rom::kGameCodeOffset, {'.', '.', '/', 'B'});
                            return rom;
                        },
                        "is not four letters or digits", 0, "", ""},
        LoadFailureCase{"FileShorterThanAHeader",
                        [](LoadFailureTest& t) {
                            const auto rom = t.dir() / "short.gba";
                            rom::testing::WriteFile(rom, std::string(100, 'A'));
                            return rom;
                        },
                        "too short for a cartridge header", 0, "", ""},
        LoadFailureCase{"MissingFile", [](LoadFailureTest& t) { return t.dir() / "gone.gba"; },
                        "cannot open", 0, "", ""},
        LoadFailureCase{"ProfileWithoutNameoffset",
                        [](LoadFailureTest& t) {
                            t.writeProfile("QDMO.ini", "[Dataoffset]\r\noffset=4565004\r\n");
                            return t.makeRom("x.gba", demoGame("QDMO"));
                        },
                        "key offset missing in section [Nameoffset] of profile <data>/QDMO.ini", 0,
                        "", ""},
        LoadFailureCase{"NameoffsetNotANumber",
                        [](LoadFailureTest& t) {
                            t.writeProfile("QDMO.ini", "[Nameoffset]\r\noffset=12ab\r\n"
                                                       "[Dataoffset]\r\noffset=4565004\r\n");
                            return t.makeRom("x.gba", demoGame("QDMO"));
                        },
                        "line 2: [Nameoffset] offset \"12ab\" is not a number", 0, "", ""},
        LoadFailureCase{"NameoffsetPastAnyCartridge",
                        [](LoadFailureTest& t) {
                            t.writeProfile("QDMO.ini", "[Nameoffset]\r\noffset=2147483000\r\n"
                                                       "[Dataoffset]\r\noffset=4565004\r\n");
                            return t.makeRom("x.gba", demoGame("QDMO"));
                        },
                        "offset \"2147483000\" is 0x08000000 or more", 0, "", ""},
        // Reads are honest: a table that lies (partly) outside the file is no table.
        LoadFailureCase{"NameTableEndsPastTheEnd",
                        [](LoadFailureTest& t) {
                            t.writeProfile("QDMO.ini", "[Nameoffset]\r\noffset=16777000\r\n"
                                                       "[Dataoffset]\r\noffset=4565004\r\n");
                            return t.makeRom("x.gba", demoGame("QDMO"));
                        },
                        "profile <data>/QDMO.ini line 2 gives 0xFFFF1B: fails: it would lie at "
                        "16776987..16781602 (0xFFFF1B..0x1001122), outside the file (16777216 "
                        "bytes)",
                        0, "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A ROM whose TM table cannot be found and verified opens for reading only, and says why: its
// moves are listed, no TM shows a move, and Save writes nothing.
struct ReadOnlyCase {
    const char* name;
    const char* profile;
    // The reason; "<data>" stands for the Data folder.
    std::string reason;
    const char* txtDataOffset;

    friend void PrintTo(const ReadOnlyCase& row, std::ostream* out) { *out << row.name; }
};

class ReadOnlyTest : public EditorTest, public ::testing::WithParamInterface<ReadOnlyCase> {};

TEST_P(ReadOnlyTest, ListsTheMovesShowsWhyAndWritesNothing)
{
    writeProfile("QDMO.ini", GetParam().profile);
    const auto rom = makeRom("x.gba", {"QDMO", 0, kNameOffset, kTmOffset});
    const std::string before = ReadBytes(rom);
    const std::string reason = ReplaceAll(GetParam().reason, "<data>", dataFolder().string());

    open(rom);

    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text,
              "This ROM is open for reading only, so nothing can be saved to it.");
    EXPECT_EQ(m_view.messages()[0].icon, editor::MessageIcon::Information);
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr(reason));
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    EXPECT_EQ(m_form.workingFields().txtDataOffset, GetParam().txtDataOffset);
    EXPECT_EQ(m_view.caption(), "Quillane Professional - QDMO (read only)");
    // Nothing that would edit is offered.
    selectTm(0);
    EXPECT_EQ(list2().selected, -1);
    EXPECT_FALSE(list2().enabled);
    EXPECT_FALSE(m_view.saveEnabled());
    // Save's action itself, should anything run it, writes nothing.
    m_form.cmdSave_Click();
    ASSERT_EQ(m_view.messages().size(), 2u);
    EXPECT_EQ(m_view.messages()[1].text, kSaveFailure);
    EXPECT_THAT(m_view.messages()[1].detail, HasSubstr(reason));
    ExpectUnchanged(before, rom);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReadOnlyTest,
    ::testing::Values(
        ReadOnlyCase{"NoDataoffset", "[Nameoffset]\r\noffset=2388129\r\n",
                     "key offset missing in section [Dataoffset] of profile <data>/QDMO.ini", ""},
        ReadOnlyCase{"TmTableAtTheEnd",
                     "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=16777216\r\n",
                     "profile <data>/QDMO.ini line 4 gives 0x1000000: fails: it would lie at "
                     "16777216..16777332 (0x1000000..0x1000074), outside the file",
                     "16777216"},
        // HM08's entry ends past the end of the file.
        ReadOnlyCase{"TmTableEndsPastTheEnd",
                     "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=16777117\r\n",
                     "it would lie at 16777117..16777233", "16777117"},
        // Not the TM table: the move names are no move numbers.
        ReadOnlyCase{"TmTableAtTheMoveNames",
                     "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=2388129\r\n",
                     "gives 0x2470A1: fails: ", "2388129"}),
    [](const auto& info) { return std::string(info.param.name); });

// No profile covers revision 2 of FireRed, and the game's own pointers still lead to its tables.
TEST_F(EditorTest, ARevisionNoProfileCoversOpensWhereTheGamesPointersLead)
{
    const auto rom = makeRom("rev2.gba", {"BPRE", 2, kNameOffset, kTmOffset});
    open(rom);

    // No routine of the game is laid in this image, so a scan finds the TM table: shown, and
    // open for reading only until a profile gives its place.
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr("found by its shape alone"));
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    EXPECT_TRUE(m_form.profilePath().empty());
    EXPECT_EQ(m_form.workingFields().txtStart, "2388129");
    EXPECT_EQ(m_form.workingFields().txtDataOffset, "4565004");
    selectTm(0);
    EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[0] - 1);
    const std::vector<std::string> report = m_session.tableReport();
    EXPECT_THAT(report, ::testing::Contains(HasSubstr("revision 2 is not covered by profile")));
    EXPECT_THAT(report, ::testing::Contains(HasSubstr("the TM table: 4565004 (0x45A80C), 58 "
                                                      "records of 2 bytes, found by scan")));
}

TEST_F(EditorTest, AProfileWithoutARomSectionCoversEveryRevision)
{
    writeProfile("QDMO.ini",
                 "[Nameoffset]\r\noffset=2388129\r\n[Dataoffset]\r\noffset=4565004\r\n");
    open(makeRom("x.gba", {"QDMO", 3, kNameOffset, kTmOffset}));

    EXPECT_THAT(m_view.messages(), IsEmpty());
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
}

// After a ROM that was not identified, nothing of the previous ROM can be used on it: no move is
// shown, Save stays disabled, and nothing is written.
TEST_F(EditorTest, AFailedOpenLeavesNothingOfThePreviousRomBehind)
{
    open(makeRom("demo.gba"));
    selectTm(0);
    const auto unknown = makeRom("unknown.gba", {"QDMO", 0, kNameOffset, kTmOffset});
    const std::string before = ReadBytes(unknown);

    open(unknown);

    EXPECT_EQ(list1().selected, -1);
    EXPECT_THAT(list2().items, IsEmpty());
    EXPECT_FALSE(m_view.saveEnabled());
    EXPECT_EQ(m_view.caption(), kStartCaption);
    selectTm(1);
    EXPECT_EQ(list2().selected, -1);
    EXPECT_FALSE(m_view.saveEnabled());
    m_form.cmdSave_Click();
    ASSERT_EQ(m_view.messages().size(), 2u);
    EXPECT_EQ(m_view.messages()[0].text, kLoadFailure);
    EXPECT_EQ(m_view.messages()[1].text, kSaveFailure);
    EXPECT_THAT(m_view.messages()[1].detail, HasSubstr("no ROM is open"));
    ExpectUnchanged(before, unknown);
}

TEST_F(EditorTest, AnOpenAfterAFailedOneWorksAgain)
{
    open(makeRom("unknown.gba", {"QDMO", 0, kNameOffset, kTmOffset}));
    open(makeRom("demo.gba"));

    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    EXPECT_EQ(m_view.caption(), "Quillane Professional - BPRE");
    EXPECT_EQ(m_form.workingFields().txtDataOffset, "4565004");
}

// A ROM named on the command line, dropped or reopened from the recent files opens without the
// dialog, exactly as a chosen one does, and says whether it worked.
TEST_F(EditorTest, OpenRomByPathOpensAsTheDialogDoesWithoutShowingIt)
{
    const auto rom = makeRom("demo.gba");
    m_view.clearLog();

    EXPECT_TRUE(m_form.openRom(rom));

    EXPECT_THAT(m_view.dialogs(), IsEmpty());
    EXPECT_EQ(m_form.romPath(), rom);
    EXPECT_TRUE(list1().enabled);
    EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
    EXPECT_EQ(m_view.caption(), "Quillane Professional - BPRE");
    EXPECT_THAT(m_view.messages(), IsEmpty());
    selectTm(4);
    EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[4] - 1);
}

TEST_F(EditorTest, OpenRomByPathReportsAFailureAsTheOpenDoes)
{
    const auto rom = makeRom("unknown.gba", {"QDMO", 0, kNameOffset, kTmOffset});

    EXPECT_FALSE(m_form.openRom(rom));

    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kLoadFailure);
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr("QDMO"));
    EXPECT_EQ(m_view.caption(), kStartCaption);
}

TEST_F(EditorTest, OpenRomWithAnEmptyPathActsAsACancelledDialog)
{
    open(makeRom("demo.gba"));
    m_view.clearLog();

    EXPECT_FALSE(m_form.openRom({}));

    EXPECT_THAT(m_view.log(), ElementsAre("List1.select -1", "cmdSave.enabled 0", "List2.clear",
                                          "caption Quillane Professional"));
    EXPECT_TRUE(m_form.romPath().empty());
    EXPECT_THAT(m_view.messages(), IsEmpty());
}

TEST_F(EditorTest, TheOpenActionSaysWhetherItOpenedARom)
{
    const auto unknown = makeRom("unknown.gba", {"QDMO", 0, kNameOffset, kTmOffset});
    const auto demo = makeRom("demo.gba");
    m_view.answerDialog({});
    m_view.answerDialog(unknown);
    m_view.answerDialog(demo);

    EXPECT_FALSE(m_form.cmdOpen_Click());
    EXPECT_FALSE(m_form.cmdOpen_Click());
    EXPECT_TRUE(m_form.cmdOpen_Click());
    EXPECT_EQ(m_form.romPath(), demo);
}

// A profile value the open could not use is said in the status area, asking nothing of the user,
// and every such line in the tables' report; a later open whose profile agrees takes it away.
TEST_F(EditorTest, AProfilePassedOverIsNotedWithoutAMessageBox)
{
    const auto rom = makeRom("demo.gba");
    const std::string profile = (dataFolder() / "BPRE.ini").string();
    writeProfile("BPRE.ini", "[Nameoffset]\noffset=" + std::to_string(kNameOffset) +
                                 "\n[Dataoffset]\noffset=abc\n");

    open(rom);

    const std::string warning = "profile " + profile +
                                " line 4: [Dataoffset] offset \"abc\" is not a number; the TM "
                                "table at 0x45A80C, found by the game's routine IsHMMove at ";
    EXPECT_THAT(m_view.note(), ::testing::StartsWith("Profile: " + warning));
    EXPECT_THAT(m_view.note(), ::testing::EndsWith(", is used instead (see ROM > Tables)"));
    EXPECT_THAT(m_view.messages(), IsEmpty());
    EXPECT_THAT(m_session.tableReport(),
                ::testing::Contains(::testing::StartsWith("  note: " + warning)));
    EXPECT_EQ(list2().items.size(), 354u);

    writeProfile("BPRE.ini", "[Nameoffset]\noffset=" + std::to_string(kNameOffset) +
                                 "\n[Dataoffset]\noffset=" + std::to_string(kTmOffset) + "\n");
    open(rom);
    EXPECT_EQ(m_view.note(), "");
    EXPECT_THAT(m_view.messages(), IsEmpty());
}

} // namespace
} // namespace editor::testing
