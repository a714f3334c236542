// Tests that the window goes through the states start, ROM open, TM chosen and open cancelled.

#include "editor/tests/editor_fixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace editor::testing {
namespace {

// Replays short sequences of user steps, one table row per test, and compares the whole visible
// window with the state the row expects. Every row starts from a fresh fixture and uses one demo
// ROM, so opening twice means opening the same file again. Rows name the kind of move list and
// mark the chosen TM's move with a placeholder value, and the test body turns both into real demo
// data. A separate test covers the working fields before any step.
enum class Step { Open, ChooseTm, Cancel };
enum class Moves { Placeholders, RomNames, Empty };

struct StateRow {
    const char* name;
    // Run in order; an empty list checks the window as it starts.
    std::vector<Step> steps;
    bool list1Enabled;
    int list1Selected;
    Moves list2;
    bool list2Enabled;
    // -1 for none, kTmMove for the chosen TM's move.
    int list2Selected;
    bool saveEnabled;
    const char* caption;

    friend void PrintTo(const StateRow& row, std::ostream* out) { *out << row.name; }
};

constexpr int kChosenTm = 2; // TM03
// Must differ from -1, which means no selection, and from every real index, which is 0 or more.
constexpr int kTmMove = -2;

// Choosing a TM is what enables List2, not opening a ROM. In the last row it stays enabled after
// the second open, so there the cleared selections and the disabled Save show that a TM must be
// chosen again.
const StateRow kRows[] = {
    {"Start", {}, false, -1, Moves::Placeholders, false, -1, false, kStartCaption},
    {"RomOpen",
     {Step::Open},
     true,
     -1,
     Moves::RomNames,
     false,
     -1,
     false,
     "Quillane Professional - BPRE"},
    {"TmChosen",
     {Step::Open, Step::ChooseTm},
     true,
     kChosenTm,
     Moves::RomNames,
     true,
     kTmMove,
     true,
     "Quillane Professional - BPRE"},
    // Cancel changes nothing, before an open as after one.
    {"CancelledFirst",
     {Step::Cancel},
     false,
     -1,
     Moves::Placeholders,
     false,
     -1,
     false,
     kStartCaption},
    {"CancelledAfterTmChosen",
     {Step::Open, Step::ChooseTm, Step::Cancel},
     true,
     kChosenTm,
     Moves::RomNames,
     true,
     kTmMove,
     true,
     "Quillane Professional - BPRE"},
    // A TM chosen for one ROM is no choice for the next: it is chosen again before a save.
    {"OpenedAgainAfterTmChosen",
     {Step::Open, Step::ChooseTm, Step::Open},
     true,
     -1,
     Moves::RomNames,
     true,
     -1,
     false,
     "Quillane Professional - BPRE"},
};

class WindowStateTest : public EditorTest, public ::testing::WithParamInterface<StateRow> {};

TEST_P(WindowStateTest, ListsEnablingSelectionAndCaption)
{
    const StateRow& row = GetParam();
    const auto rom = makeRom("demo.gba");
    for (const Step step : row.steps) {
        switch (step) {
        case Step::Open:
            open(rom);
            break;
        case Step::ChooseTm:
            selectTm(kChosenTm);
            break;
        case Step::Cancel:
            cancelOpen();
            break;
        }
    }

    std::vector<std::string> tms;
    // List1 holds the same 50 labels in every state, padded to two digits: 9 gives TM09 and 10
    // gives TM10.
    for (int tm = 1; tm <= 50; ++tm) {
        tms.push_back((tm < 10 ? "TM0" : "TM") + std::to_string(tm));
    }
    EXPECT_EQ(list1().items, tms);
    EXPECT_EQ(list1().enabled, row.list1Enabled);
    EXPECT_EQ(list1().selected, row.list1Selected);

    switch (row.list2) {
    case Moves::Placeholders:
        EXPECT_EQ(list2().items, std::vector<std::string>(44, "N/A"));
        break;
    case Moves::RomNames:
        EXPECT_EQ(list2().items, rom::demo::DemoMoveNames());
        break;
    case Moves::Empty:
        EXPECT_THAT(list2().items, ::testing::IsEmpty());
        break;
    }
    EXPECT_EQ(list2().enabled, row.list2Enabled);
    // Move numbers start at 1 and list indexes at 0, so move 100 would be selected at index 99.
    const int tmMove = rom::demo::DemoTmMoves()[kChosenTm] - 1;
    EXPECT_EQ(list2().selected, row.list2Selected == kTmMove ? tmMove : row.list2Selected);
    EXPECT_EQ(m_view.saveEnabled(), row.saveEnabled);
    EXPECT_EQ(m_view.caption(), row.caption);
    // None of these paths may show a message, a cancelled dialog included.
    EXPECT_THAT(m_view.messages(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(States, WindowStateTest, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(EditorTest, StartsWithTheInitialWorkingFieldsAndNoRom)
{
    // These values are present before any ROM is read, so filled fields do not mean that one is
    // open; the empty path and game code show that. txtNumber is the last record's index, so 353
    // stands for 354 names.
    EXPECT_EQ(m_form.workingFields().txtStart, "2388129");
    EXPECT_EQ(m_form.workingFields().txtLength, "13");
    EXPECT_EQ(m_form.workingFields().txtNumber, "353");
    EXPECT_EQ(m_form.workingFields().txtDataOffset, "4565004");
    EXPECT_TRUE(m_form.romPath().empty());
    EXPECT_TRUE(m_form.gameCode().empty());
}

} // namespace
} // namespace editor::testing
