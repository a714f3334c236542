// What the window does between the open and a save: a move chosen but not saved is saved,
// dropped or kept when the user goes to another TM, as the user answers; and a file that is no
// longer the ROM that was opened is said, named, and opened again or closed, never shown as this
// ROM's data.

#include "editor/tests/editor_fixture.h"

#include <gmock/gmock.h>

namespace editor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;

// The ROM is made but not opened, so a test can change the file or its permissions first.
class DiskTest : public EditorTest {
protected:
    void SetUp() override { m_rom = makeRom("demo.gba"); }

    std::filesystem::path m_rom;
};

// One row per answer, used by two suites. The suite that opens another ROM does not read shownTm.
struct UnsavedCase {
    const char* name;
    UnsavedChoice answer;
    // The TM shown afterwards, and whether the ROM holds the chosen move.
    int shownTm;
    bool saved;

    // GoogleTest finds this by argument lookup and prints the row's name in failures instead of
    // its bytes.
    friend void PrintTo(const UnsavedCase& row, std::ostream* out) { *out << row.name; }
};

class UnsavedMoveTest : public DiskTest, public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(UnsavedMoveTest, GoingToAnotherTmAsksFirst)
{
    const UnsavedCase& row = GetParam();
    open(m_rom);
    // List positions count from 0, so position 2 is TM03 and position 199 is move 200.
    selectTm(2);
    selectMove(199);
    const std::string before = ReadBytes(m_rom);
    // Queued before the selection that raises the question; with an empty queue the view would
    // answer Cancel.
    m_view.answerUnsaved(row.answer);

    selectTm(3);

    ASSERT_EQ(m_view.questions().size(), 1u);
    EXPECT_EQ(m_view.questions()[0].text,
              "TM03 is to teach " + rom::demo::DemoMoveNames()[199] +
                  " (move 200), which is not saved. Save it before going to TM04?");
    EXPECT_EQ(list1().selected, row.shownTm);
    // After Cancel the list still shows the chosen position 199. Otherwise it shows the move TM04
    // has in the ROM, less 1, since the table counts moves from 1 and the list from 0.
    const int shownMove = row.shownTm == 2 ? 199 : rom::demo::DemoTmMoves()[3] - 1;
    EXPECT_EQ(list2().selected, shownMove);
    if (row.saved) {
        // Entries are two bytes, low byte first: TM03 has index 2, so it lies at 2 * 2 = 4, and
        // move 200 is 0x00C8, read as C8 00.
        EXPECT_EQ(BytesAt(ReadBytes(m_rom), kTmOffset + 4, 2), "C800");
        ASSERT_EQ(m_view.messages().size(), 1u);
        EXPECT_EQ(m_view.messages()[0].text, kSaveSuccess);
    } else {
        ExpectUnchanged(before, m_rom);
        EXPECT_THAT(m_view.messages(), IsEmpty());
    }
    if (row.answer == UnsavedChoice::Cancel) {
        // Still chosen, and asked about again.
        m_view.answerUnsaved(UnsavedChoice::Discard);
        // Cancel left TM03 selected, so this is a second attempt to leave it and brings the second
        // question.
        selectTm(3);
        EXPECT_EQ(m_view.questions().size(), 2u);
        EXPECT_EQ(list1().selected, 3);
    } else {
        // Saved or dropped, the move is settled: coming back and going again asks nothing.
        selectTm(2);
        // Leaving TM03 again would raise a second question if the form still held the choice as
        // unsaved.
        selectTm(3);
        EXPECT_EQ(m_view.questions().size(), 1u);
    }
}

// Row names become test name suffixes, so each has to be unique within the suite and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Cases, UnsavedMoveTest,
                         ::testing::Values(UnsavedCase{"Save", UnsavedChoice::Save, 3, true},
                                           UnsavedCase{"Discard", UnsavedChoice::Discard, 3, false},
                                           UnsavedCase{"Cancel", UnsavedChoice::Cancel, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

class OpenWithUnsavedMoveTest : public DiskTest,
                                public ::testing::WithParamInterface<UnsavedCase> {};

TEST_P(OpenWithUnsavedMoveTest, OpeningAnotherRomAsksFirst)
{
    const UnsavedCase& row = GetParam();
    const std::filesystem::path other = makeRom("other.gba");
    open(m_rom);
    selectTm(2);
    selectMove(199);
    const std::string before = ReadBytes(m_rom);
    m_view.answerUnsaved(row.answer);

    // The path is picked before the question is asked, as the question names other.gba. Cancel
    // then drops the picked path.
    open(other);

    ASSERT_EQ(m_view.questions().size(), 1u);
    EXPECT_EQ(m_view.questions()[0].text,
              "TM03 is to teach " + rom::demo::DemoMoveNames()[199] +
                  " (move 200), which is not saved. Save it before opening other.gba?");
    if (row.saved) {
        EXPECT_EQ(BytesAt(ReadBytes(m_rom), kTmOffset + 4, 2), "C800");
    } else {
        ExpectUnchanged(before, m_rom);
    }
    if (row.answer == UnsavedChoice::Cancel) {
        // Nothing happened: the ROM before is still open, its TM shown with the move chosen.
        EXPECT_EQ(m_form.romPath(), m_rom);
        EXPECT_EQ(list1().selected, 2);
        EXPECT_EQ(list2().selected, 199);
    } else {
        EXPECT_EQ(m_form.romPath(), other);
        // A newly opened ROM starts with no TM selected, even though TM03 was selected in the one
        // before.
        EXPECT_EQ(list1().selected, -1);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenWithUnsavedMoveTest,
                         ::testing::Values(UnsavedCase{"Save", UnsavedChoice::Save, -1, true},
                                           UnsavedCase{"Discard", UnsavedChoice::Discard, -1,
                                                       false},
                                           UnsavedCase{"Cancel", UnsavedChoice::Cancel, 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DiskTest, AMoveSavedOrAsReadAsksNothing)
{
    open(m_rom);
    selectTm(2);
    // This step leaves TM03 with its move as read. The step to index 4 below leaves TM04 after a
    // new move was saved. Neither may ask.
    selectTm(3);
    selectMove(100);
    save();
    selectTm(4);
    EXPECT_THAT(m_view.questions(), IsEmpty());
}

// Another program puts a file in the ROM's place: in place, or by renaming a file over it.
struct ReplacedCase {
    const char* name;
    std::function<void(const std::filesystem::path& rom, const std::filesystem::path& dir)> replace;
    std::string reason;

    friend void PrintTo(const ReplacedCase& row, std::ostream* out) { *out << row.name; }
};

class ReplacedRomTest : public DiskTest, public ::testing::WithParamInterface<ReplacedCase> {};

TEST_P(ReplacedRomTest, IsSaidAndOpenedAgainOrClosed)
{
    // Both answers run in one test on one form, so the second round also opens a ROM while the
    // replaced one from the first is still open.
    for (const bool again : {true, false}) {
        SCOPED_TRACE(again ? "opened again" : "closed");
        open(m_rom);
        selectTm(2);
        GetParam().replace(m_rom, m_dir.path());
        const std::string replaced = ReadBytes(m_rom);
        m_view.answerQuestion(again);
        // The view keeps its questions across both rounds, so the count is compared with the one
        // before: 0 to 1, then 1 to 2.
        const std::size_t asked = m_view.questions().size();

        selectTm(4);

        ASSERT_EQ(m_view.questions().size(), asked + 1);
        EXPECT_THAT(m_view.questions().back().text,
                    StartsWith(m_rom.string() + " is no longer the ROM that was opened: "));
        EXPECT_THAT(m_view.questions().back().text, HasSubstr(GetParam().reason));
        EXPECT_THAT(m_view.questions().back().text, HasSubstr("Open it again"));
        // Noticing the change must not write to the file, whichever answer is given.
        EXPECT_EQ(ReadBytes(m_rom), replaced);
        EXPECT_EQ(list1().selected, -1);
        EXPECT_FALSE(m_view.saveEnabled());
        if (again) {
            // What the file holds now: the TM table of the other file.
            ASSERT_NE(m_session.rom(), nullptr);
            EXPECT_EQ(m_view.caption(), std::string(kStartCaption) + " - BPRE");
            selectTm(0);
            // Both replacements start the TM table with 0A 00, which is move 10, at list position
            // 9.
            EXPECT_EQ(list2().selected, 9);
        } else {
            EXPECT_EQ(m_session.rom(), nullptr);
            EXPECT_EQ(m_view.caption(), kStartCaption);
            EXPECT_FALSE(list1().enabled);
            EXPECT_FALSE(list2().enabled);
        }
        // Back to the ROM as it was made, for the second round.
        std::filesystem::remove(m_rom);
        // Writes to the same path that m_rom already names, so the next round needs no new path.
        makeRom("demo.gba");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReplacedRomTest,
    ::testing::Values(ReplacedCase{"TmTableWrittenInPlace",
                                   [](const auto& rom, const auto&) {
                                       // The same file with two bytes changed. The rename case
                                       // below makes the same change in a new file, so the later
                                       // checks fit both and only the reason differs.
                                       Patch(rom, kTmOffset, {0x0A, 0x00});
                                   },
                                   "its TM table changed since it was opened"},
                      ReplacedCase{"RenamedOverIt",
                                   [](const auto& rom, const auto& dir) {
                                       std::string bytes = ReadBytes(rom);
                                       bytes[std::size_t(kTmOffset)] = 0x0A;
                                       bytes[std::size_t(kTmOffset + 1)] = 0x00;
                                       rom::testing::WriteFile(dir / "other.gba", bytes);
                                       std::filesystem::rename(dir / "other.gba", rom);
                                   },
                                   "another file has taken its place: its TM table changed"}),
    [](const auto& info) { return std::string(info.param.name); });

// The copy is a different file with the same bytes; a change of file alone must not raise the
// question.
TEST_F(DiskTest, AnIdenticalCopyInItsPlaceIsReadAsTheRom)
{
    open(m_rom);
    selectTm(2);
    const std::string bytes = ReadBytes(m_rom);
    rom::testing::WriteFile(m_dir.path() / "copy.gba", bytes);
    std::filesystem::rename(m_dir.path() / "copy.gba", m_rom);

    selectTm(4);

    EXPECT_THAT(m_view.questions(), IsEmpty());
    EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[4] - 1);
}

TEST_F(DiskTest, ARemovedFileIsSaid)
{
    open(m_rom);
    selectTm(2);
    std::filesystem::remove(m_rom);

    // No answer is queued, so the view answers No and the ROM is closed.
    selectTm(4);

    ASSERT_EQ(m_view.questions().size(), 1u);
    EXPECT_THAT(m_view.questions()[0].text,
                HasSubstr("is no longer the ROM that was opened: it cannot be found"));
    EXPECT_EQ(m_session.rom(), nullptr);
}

TEST_F(DiskTest, AFileThatCannotBeWrittenOpensForReadingOnly)
{
    // Made before the open, so that the form meets the file already unwritable. It is destroyed
    // before the fixture's folder, which can then be removed.
    UnwritableFile guard(m_rom);
    if (!guard.ok()) {
        GTEST_SKIP() << "this file system cannot make a file unwritable";
    }
    const std::string before = ReadBytes(m_rom);
    open(m_rom);

    EXPECT_EQ(m_view.caption(), std::string(kStartCaption) + " - BPRE (read only)");
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text,
              "This ROM is open for reading only, so nothing can be saved to it.");
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr("the file cannot be opened for writing: "));
    EXPECT_TRUE(m_form.readOnly());
    // The TMs and their moves are shown; nothing that would edit them is offered.
    selectTm(3);
    EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[3] - 1);
    // List1 stays enabled, or selectTm() would have recorded a violation; only the move list and
    // Save are shut.
    EXPECT_FALSE(list2().enabled);
    EXPECT_FALSE(m_view.saveEnabled());
    EXPECT_THAT(m_view.violations(), IsEmpty());
    EXPECT_EQ(ReadBytes(m_rom), before);
}

} // namespace
} // namespace editor::testing
