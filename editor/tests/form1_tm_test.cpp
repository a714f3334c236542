// Tests of the TM selection and the save on the demo ROM: which move a TM entry selects, which
// two bytes a save writes, and that the ROM is read afresh each time.

#include "editor/tests/editor_fixture.h"

#include <gmock/gmock.h>

namespace editor::testing {
namespace {

using ::testing::ElementsAre;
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
        EXPECT_EQ(list2().selected, rom::DemoTmMoves()[t] - 1) << "TM" << t + 1;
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

    save();

    const std::string after = ReadBytes(m_rom);
    EXPECT_EQ(BytesAt(after, entryOffset(row.tm), 2), row.written);
    for (const std::size_t at : ChangedBytes(before, after)) {
        EXPECT_TRUE(at == std::size_t(entryOffset(row.tm)) ||
                    at == std::size_t(entryOffset(row.tm) + 1))
            << "byte " << at << " changed";
    }
    EXPECT_THAT(m_view.messages(),
                ElementsAre(editor::EditorMessage{kSaveSuccess, "Quillane Pro",
                                                  editor::MessageIcon::Information, ""}));
    // The selections stay, and reading the entry again shows the saved move.
    EXPECT_EQ(list1().selected, row.tm);
    EXPECT_EQ(list2().selected, saved);
    selectTm(row.tm);
    EXPECT_EQ(list2().selected, saved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveTest,
    ::testing::Values(SaveCase{"Move255", 3, 0x0D, 0x00, 254, "FF00"},
                      SaveCase{"Move354", 3, 0x0D, 0x00, 353, "6201"},
                      SaveCase{"Move256", 3, 0x0D, 0x00, 255, "0001"},
                      SaveCase{"Move13", 3, 0x00, 0x01, 12, "0D00"},
                      SaveCase{"Move1", 3, 0x00, 0x01, 0, "0100"},
                      // Selecting 0x00 0x01 shows move 256, which saves back unchanged.
                      SaveCase{"Move256RoundTrip", 3, 0x00, 0x01, kKeepShown, "0001"},
                      // No move selected is move number 0.
                      SaveCase{"NoMoveRoundTrip", 3, 0x00, 0x00, kKeepShown, "0000"},
                      SaveCase{"Tm50", 49, 0x0D, 0x00, 99, "6400"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TmTest, ASavedMoveIsShownAfterSelectingAnotherTmAndComingBack)
{
    open(m_rom);
    selectTm(2);
    selectMove(199);
    save();
    selectTm(3);
    EXPECT_EQ(list2().selected, rom::DemoTmMoves()[3] - 1);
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

TEST_F(TmTest, AfterACancelledOpenATmShowsNoMove)
{
    open(m_rom);
    selectTm(0);
    cancelOpen();
    selectTm(1);
    EXPECT_EQ(list2().selected, -1);
    EXPECT_TRUE(m_view.saveEnabled());
}

} // namespace
} // namespace editor::testing
