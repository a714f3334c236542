// Tests of the TM selection and the save on the demo ROM: which move a TM entry selects, which
// two bytes a save writes, and that the ROM is read afresh each time.

#include "editor/tests/editor_fixture.h"

#include <gmock/gmock.h>

namespace editor::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

class TmTest : public EditorTest {
protected:
    void SetUp() override { m_rom = makeRom("demo.gba"); }

    std::int32_t entryOffset(int t) const { return kTmOffset + 2 * t; }
    void setEntry(int t, std::uint8_t low, std::uint8_t high)
    {
        Patch(m_rom, entryOffset(t), {low, high});
    }

    std::filesystem::path m_rom;
};

struct SelectCase {
    const char* name;
    int tm;
    std::uint8_t low;
    std::uint8_t high;
    int position;

    friend void PrintTo(const SelectCase& row, std::ostream* out) { *out << row.name; }
};

class SelectTmTest : public TmTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectTmTest, SelectsTheMoveOfTheEntry)
{
    const SelectCase& row = GetParam();
    setEntry(row.tm, row.low, row.high);
    open(m_rom);
    // A move selected before must give way to the new TM's.
    selectTm(row.tm == 0 ? 1 : 0);
    ASSERT_NE(list2().selected, -1);

    selectTm(row.tm);

    EXPECT_EQ(list2().selected, row.position);
    EXPECT_TRUE(list2().enabled);
    EXPECT_TRUE(m_view.saveEnabled());
    EXPECT_THAT(m_view.messages(), IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, SelectTmTest,
                         ::testing::Values(SelectCase{"Move13", 4, 0x0D, 0x00, 12},
                                           SelectCase{"Move256", 4, 0x00, 0x01, 255},
                                           SelectCase{"LastListedMove", 4, 0x62, 0x01, 353},
                                           SelectCase{"NoMove", 4, 0x00, 0x00, -1},
                                           SelectCase{"AboveTheListedMoves", 4, 0x63, 0x01, -1},
                                           SelectCase{"ReadsAsNegative", 4, 0x00, 0x80, -1},
                                           SelectCase{"AllBitsSet", 4, 0xFF, 0xFF, -1},
                                           SelectCase{"Tm01", 0, 0x21, 0x00, 32},
                                           // TM50's entry is the bytes at TmOffset + 98 and + 99.
                                           SelectCase{"Tm50", 49, 0x2A, 0x01, 297}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TmTest, EveryTmShowsItsMoveOfTheUnmodifiedGame)
{
    open(m_rom);
    for (int t = 0; t < 50; ++t) {
        selectTm(t);
        EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[t] - 1) << "TM" << t + 1;
    }
}

TEST_F(TmTest, SelectionChangesNothingInTheRom)
{
    const std::string before = ReadBytes(m_rom);
    open(m_rom);
    selectTm(7);
    selectTm(49);
    ExpectUnchanged(before, m_rom);
}

struct SaveCase {
    const char* name;
    int tm;
    // The entry before the save.
    std::uint8_t low;
    std::uint8_t high;
    // The move position chosen in List2 before Save; kKeepShown keeps the one the TM showed.
    int position;
    const char* written;
    const char* entryHex;
    // What the message says of the entry.
    const char* shown;

    friend void PrintTo(const SaveCase& row, std::ostream* out) { *out << row.name; }
};

constexpr int kKeepShown = -100;

class SaveTest : public TmTest, public ::testing::WithParamInterface<SaveCase> {};

TEST_P(SaveTest, WritesLowThenHighByteOfTheMoveNumberAndNothingElse)
{
    const SaveCase& row = GetParam();
    setEntry(row.tm, row.low, row.high);
    const std::string before = ReadBytes(m_rom);
    open(m_rom);
    selectTm(row.tm);
    if (row.position != kKeepShown) {
        selectMove(row.position);
    }
    const int saved = list2().selected;

    // The entry alone: the change dialog's "Keep the item text" leaves the item's text.
    EXPECT_TRUE(m_form.changeMove(saved, true));

    const std::string after = ReadBytes(m_rom);
    std::string written = row.written;
    written.erase(2, 1);
    EXPECT_EQ(BytesAt(after, entryOffset(row.tm), 2), written);
    for (const std::size_t at : ChangedBytes(before, after)) {
        EXPECT_TRUE(at == std::size_t(entryOffset(row.tm)) ||
                    at == std::size_t(entryOffset(row.tm) + 1))
            << "byte " << at << " changed";
    }
    ASSERT_EQ(m_view.messages().size(), 1u);
    const editor::EditorMessage& message = m_view.messages()[0];
    EXPECT_EQ(message.text, kSaveSuccess);
    EXPECT_EQ(message.title, "Quillane Pro");
    EXPECT_EQ(message.icon, editor::MessageIcon::Information);
    // The message says what the save changed.
    EXPECT_THAT(message.detail, HasSubstr(row.shown));
    EXPECT_THAT(message.detail,
                HasSubstr(std::string("wrote ") + row.written + " at 0x" + row.entryHex));
    // The selections stay, and reading the entry again shows the saved move.
    EXPECT_EQ(list1().selected, row.tm);
    EXPECT_EQ(list2().selected, saved);
    selectTm(row.tm);
    EXPECT_EQ(list2().selected, saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTest,
    ::testing::Values(
        SaveCase{"Move255", 3, 0x0D, 0x00, 254, "FF 00", "45A812",
                 "TM04 now teaches SPIT UP (move 255) instead of RAZOR WIND (move 13)"},
        SaveCase{"Move354", 3, 0x0D, 0x00, 353, "62 01", "45A812", "PSYCHO BOOST (move 354)"},
        SaveCase{"Move256", 3, 0x0D, 0x00, 255, "00 01", "45A812", "SWALLOW (move 256)"},
        SaveCase{"Move13", 3, 0x00, 0x01, 12, "0D 00", "45A812",
                 "RAZOR WIND (move 13) instead of SWALLOW (move 256)"},
        SaveCase{"Move1", 3, 0x00, 0x01, 0, "01 00", "45A812", "POUND (move 1)"},
        SaveCase{"Tm50", 49, 0x0D, 0x00, 99, "64 00", "45A86E", "TM50 now teaches"}),
    [](const auto& info) { return std::string(info.param.name); });

// Unless asked to keep it, the TM's item is pointed at the new move's description in the same
// save, and the message says so; asked, the entry alone changes.
TEST_F(TmTest, ASaveAlsoPointsTheItemAtTheNewMovesDescriptionUnlessKept)
{
    const std::string before = ReadBytes(m_rom);
    open(m_rom);
    selectTm(4);
    selectMove(99);
    save();
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveSuccess);
    EXPECT_THAT(m_view.messages()[0].detail,
                HasSubstr("bytes of the description pointer of TM05's item at 0x3DE298"));
    // Both changes, as the command line names them.
    EXPECT_THAT(m_view.messages()[0].detail, HasSubstr(". TM05's item text now describes "));
    const std::string after = ReadBytes(m_rom);
    for (const std::size_t at : ChangedBytes(before, after)) {
        EXPECT_TRUE(at == std::size_t(entryOffset(4)) || (at >= 0x3DE298 && at < 0x3DE298 + 4))
            << "byte " << at << " changed";
    }

    selectTm(5);
    EXPECT_TRUE(m_form.changeMove(99, true));
    EXPECT_EQ(list2().selected, 99);
    EXPECT_THAT(m_view.messages().back().detail,
                HasSubstr("TM06's item text was left: kept as it was, as asked."));
    EXPECT_EQ(ChangedBytes(after, ReadBytes(m_rom)),
              std::vector<std::size_t>{std::size_t(entryOffset(5))});
}

// Saving the move a TM already teaches (0x00 0x01 shows move 256, saved as it is shown) says
// nothing was changed and writes nothing.
TEST_F(TmTest, SavingTheMoveATmAlreadyTeachesWritesNothing)
{
    setEntry(3, 0x00, 0x01);
    const std::string before = ReadBytes(m_rom);
    open(m_rom);
    selectTm(3);
    ASSERT_EQ(list2().selected, 255);

    save();

    ExpectUnchanged(before, m_rom);
    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text,
              "Nothing was changed: TM04 already teaches SWALLOW (move 256). Nothing was written.");
    EXPECT_EQ(m_view.messages()[0].icon, editor::MessageIcon::Information);
    EXPECT_EQ(list2().selected, 255);
}

TEST_F(TmTest, ASavedMoveIsShownAfterSelectingAnotherTmAndComingBack)
{
    open(m_rom);
    selectTm(2);
    selectMove(199);
    save();
    selectTm(3);
    EXPECT_EQ(list2().selected, rom::demo::DemoTmMoves()[3] - 1);
    selectTm(2);
    EXPECT_EQ(list2().selected, 199);
}

TEST_F(TmTest, TheSameRomOpenedAgainShowsWhatWasSaved)
{
    open(m_rom);
    selectTm(10);
    selectMove(300);
    save();
    open(m_rom);
    selectTm(10);
    EXPECT_EQ(list2().selected, 300);
}

TEST_F(TmTest, AfterACancelledOpenTheRomStillShowsAndSavesItsTms)
{
    open(m_rom);
    selectTm(0);
    cancelOpen();
    selectTm(1);
    EXPECT_EQ(list2().selected, int(rom::demo::DemoTmMoves()[1]) - 1);
    EXPECT_TRUE(m_view.saveEnabled());
}

// A TM whose value has no place in the list (0, or past the last move) shows no move; Save then
// has no move to write, and says so instead of writing move 0.
struct NoMoveCase {
    const char* name;
    std::uint8_t low;
    std::uint8_t high;
};

class SaveWithoutAMoveTest : public TmTest, public ::testing::WithParamInterface<NoMoveCase> {};

TEST_P(SaveWithoutAMoveTest, WritesNothingAndSaysWhy)
{
    setEntry(3, GetParam().low, GetParam().high);
    const std::string before = ReadBytes(m_rom);
    open(m_rom);
    selectTm(3);
    ASSERT_EQ(list2().selected, -1);

    save();

    ASSERT_EQ(m_view.messages().size(), 1u);
    EXPECT_EQ(m_view.messages()[0].text, kSaveFailure);
    EXPECT_THAT(m_view.messages()[0].detail,
                HasSubstr("no move is chosen in the list; choose the move TM04 should teach"));
    ExpectUnchanged(before, m_rom);
}

INSTANTIATE_TEST_SUITE_P(Cases, SaveWithoutAMoveTest,
                         ::testing::Values(NoMoveCase{"ValueZero", 0x00, 0x00},
                                           NoMoveCase{"Value400", 0x90, 0x01},
                                           NoMoveCase{"ReadsAsNegative", 0x00, 0x80}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace editor::testing
