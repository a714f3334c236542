/*
 * Checks when Redraw paints and what it records. A request goes through if it is forced or if its
 * state or caption differs from the last recorded drawing, but a zero height or disabled refresh
 * stops even a forced one. With check box behaviour on and Value set, the requested state is
 * replaced by pushed before that comparison. Tests change the state fields directly where a setter
 * would cause a drawing of its own.
 */
#include "button/model/tests/button_fixture.h"

#include <gtest/gtest.h>

namespace button {
namespace {

using States = std::vector<std::uint8_t>;

class RedrawTest : public ButtonTest {
protected:
    void SetUp() override
    {
        // Must precede showAt: the name serves as the caption of the first drawing, which leaves
        // LastCaption as "Open".
        host.setAmbientDisplayNameValue("Open");
        showAt(100, 30);
    }
};

TEST_F(RedrawTest, UnchangedUnforcedRequestDrawsNothing)
{
    // The premise of the test, hence ASSERT: from another recorded state the request would count
    // as a change.
    ASSERT_EQ(button.state().LastState, StateUp);
    button.Redraw(StateUp, false);
    EXPECT_TRUE(painter.states.empty());
    EXPECT_TRUE(host.calls().empty());
}

TEST_F(RedrawTest, ChangedStateDrawsUnforced)
{
    button.Redraw(StateDown, false);
    EXPECT_EQ(painter.states, (States{StateDown}));
    EXPECT_EQ(button.state().LastState, StateDown);
}

TEST_F(RedrawTest, ChangedCaptionDrawsUnforced)
{
    // Differs from "Open" in case only, so the caption comparison has to be case-sensitive.
    button.state().Caption = "open";
    button.Redraw(StateUp, false);
    EXPECT_EQ(painter.captions, (std::vector<std::string>{"open"}));
    EXPECT_EQ(button.state().LastCaption, "open");
}

TEST_F(RedrawTest, ForcedRequestAlwaysDraws)
{
    button.Redraw(StateUp, true);
    button.Redraw(StateUp, true);
    EXPECT_EQ(painter.states, (States{StateUp, StateUp}));
}

struct GuardCase {
    const char* name;
    // A plain function pointer is enough, as the lambdas below capture nothing.
    void (*block)(FacetButton&);
};

const GuardCase kGuards[] = {
    {"ZeroHeight", [](FacetButton& b) { b.state().ClientHeight = 0; }},
    {"RefreshOff", [](FacetButton& b) { b.DisableRefresh(); }},
};

class RedrawGuardTest : public RedrawTest, public ::testing::WithParamInterface<GuardCase> {};

TEST_P(RedrawGuardTest, DrawsAndRecordsNothing)
{
    GetParam().block(button);
    button.state().Caption = "Changed";
    button.Redraw(StateDown, true);
    EXPECT_TRUE(painter.states.empty());
    EXPECT_EQ(button.state().LastState, StateUp);
    EXPECT_EQ(button.state().LastCaption, "Open");
}

// A blocked request must not count as drawn. Had it been recorded as pushed, the up request below
// would paint and the pushed one after it would not.
TEST_P(RedrawGuardTest, NextUnforcedRequestComparesWithOldDrawing)
{
    GetParam().block(button);
    button.Redraw(StateDown, true);
    // Lifts both guards whichever case is running. Calling Refresh instead would draw and spoil
    // the comparison.
    button.state().ClientHeight = 30;
    button.state().RefreshEnabled = kTrue;
    button.Redraw(StateUp, false);
    EXPECT_TRUE(painter.states.empty());
    button.Redraw(StateDown, false);
    EXPECT_EQ(painter.states, (States{StateDown}));
}

INSTANTIATE_TEST_SUITE_P(Cases, RedrawGuardTest, ::testing::ValuesIn(kGuards),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RedrawTest, CheckBoxWithValueForcesDown)
{
    button.state().CheckBoxBehaviour = kTrue;
    button.state().Value = kTrue;
    button.Redraw(StateUp, true);
    EXPECT_EQ(painter.states, (States{StateDown}));
    EXPECT_EQ(button.state().LastState, StateDown);
    // Forced to the state last drawn, an unforced up request is no change.
    button.Redraw(StateUp, false);
    EXPECT_EQ(painter.states.size(), 1u);
}

// Both fields are needed: with Value unset the requested state stands.
TEST_F(RedrawTest, CheckBoxWithoutValueDrawsAsAsked)
{
    button.state().CheckBoxBehaviour = kTrue;
    button.Redraw(StateUp, true);
    EXPECT_EQ(painter.states, (States{StateUp}));
}

// A null painter is allowed; the request is recorded as if it had been painted.
TEST_F(RedrawTest, WithoutPainterStillRecords)
{
    button.setPainter(nullptr);
    button.Redraw(StateDown, true);
    EXPECT_EQ(button.state().LastState, StateDown);
}

// The painter sees the record already updated.
TEST_F(RedrawTest, PainterRunsAfterRecording)
{
    struct Probe : ButtonPainter {
        // Not a value the test expects, so it fails if paint is never called.
        std::uint8_t seen = 0xFF;
        void paint(FacetButton& b, std::uint8_t) override { seen = b.state().LastState; }
    } probe;
    button.setPainter(&probe);
    button.Redraw(StateDown, true);
    EXPECT_EQ(probe.seen, StateDown);
}

} // namespace
} // namespace button
