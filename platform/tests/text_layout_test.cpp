/*
 * Checks the text layout in two modes: measuring, where drawText is given no surface and rewrites
 * the rectangle to enclose the text, and drawing, where it paints and leaves the rectangle alone.
 * Tables of cases feed the two parameterized suites; one compares rectangles and heights, the
 * other compares the runs a recording font was asked to draw and then scans the surface for stray
 * pixels. The single tests after them read pixels directly, since underlines are filled on the
 * surface and don't pass through the font's drawRun. The last test ties the modes together by
 * checking many captions against their measured rectangles.
 */
#include "platform/text_layout.h"

#include "platform/surface.h"
#include "platform/testing/test_font.h"
#include "platform/tests/caption_fit.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>
#include <vector>

namespace platform {
namespace {

// Test font metrics: advance 6, line height 13, glyph blocks 5 x 10 from the
// line top, underline in row 11.
const TestFont kFont;
constexpr unsigned kMeasure = TextCalcRect | TextWordBreak;
// drawText never reads TextVCenter, so text drawn with these flags is centred across but starts at
// the top of the rectangle.
constexpr unsigned kCaption = TextWordBreak | TextCenter | TextVCenter;
constexpr Color kBackground = rgb(200, 200, 200);
constexpr Color kInk = rgb(0, 0, 128);

// x is the left edge of the run and y the top of its line. x may be negative when a centred word
// is wider than its rectangle.
struct Run {
    int x;
    int y;
    std::string text;
    friend bool operator==(const Run&, const Run&) = default;
};

// Records what the layout asks the font to draw.
class RecordingFont : public TestFont {
public:
    void drawRun(Surface& surface, int x, int y, std::string_view run, Color color,
                 const Rect& clip) const override
    {
        // Recorded before clipping, so a run that is partly cut off still appears whole with its
        // unclipped position. Forwarding to the base class keeps the pixels real for the scan in
        // the Draw suite.
        runs.push_back({x, y, std::string(run)});
        TestFont::drawRun(surface, x, y, run, color, clip);
    }
    // Mutable because drawRun is const, as the layout takes its font by const reference.
    mutable std::vector<Run> runs;
};

struct MeasureCase {
    const char* name;
    const char* text;
    int width;
    unsigned format;
    int measuredWidth;
    int measuredHeight;
};

// GoogleTest finds this by argument-dependent lookup and shows the case name instead of the raw
// bytes of the struct.
void PrintTo(const MeasureCase& c, std::ostream* os)
{
    *os << c.name;
}

// Widths are characters of the widest line times 6, heights are lines times 13. At width 50, "Open
// ROM" takes 48 and adding " file" would take 78, so two lines give 48 x 26. Only blanks still
// make one line of width 0, while an empty caption makes no line at all.
const auto kMeasureCases = std::to_array<MeasureCase>({
    {"AccessKeyTakesNoRoom", "&Open", 100, kMeasure, 24, 13},
    {"DoubledAmpersandIsOne", "Fish && Chips", 100, kMeasure, 72, 13},
    {"WrapsToThreeLines", "Open ROM file", 40, kMeasure, 24, 39},
    {"WrapsToTwoLines", "Open ROM file", 50, kMeasure, 48, 26},
    {"ExactFitStaysOnOneLine", "Open ROM file", 78, kMeasure, 78, 13},
    {"LongWordWidensTheResult", "Save everything", 30, kMeasure, 60, 26},
    {"ZeroWidthPutsEachWordOnALine", "a bb ccc", 0, kMeasure, 18, 39},
    {"EmptyCaption", "", 100, kMeasure, 0, 0},
    {"LineBreaks", "A\r\nB\nC\rD", 100, kMeasure, 6, 52},
    {"EmptyLineBetweenBreaks", "A\n\nB", 100, kMeasure, 6, 39},
    {"BlanksAtABreakAreDropped", "Two   spaces", 40, kMeasure, 36, 26},
    {"LeadingBlanksAreKept", "  lead", 100, kMeasure, 36, 13},
    {"OnlyBlanks", "   ", 100, kMeasure, 0, 13},
    {"Utf8CountsCharacters", "Grün Été", 100, kMeasure, 48, 13},
    {"TripleAmpersand", "&&&x", 100, kMeasure, 12, 13},
    {"TrailingAmpersandIsDropped", "Close&", 100, kMeasure, 30, 13},
    {"WithoutWordBreakNoWrapping", "Open ROM file", 40, TextCalcRect, 78, 13},
});

class Measure : public testing::TestWithParam<MeasureCase> {};

TEST_P(Measure, KeepsLeftAndTopAndEnclosesTheText)
{
    const MeasureCase& c = GetParam();
    // A left and top other than zero show that the result is offset from the corner. The bottom of
    // 500 is only a filler that measuring must overwrite.
    Rect rect{5, 7, 5 + c.width, 500};
    const int height = drawText(nullptr, kFont, c.text, rect, c.format);
    EXPECT_EQ(rect, (Rect{5, 7, 5 + c.measuredWidth, 7 + c.measuredHeight}));
    EXPECT_EQ(height, c.measuredHeight);
}

// The case name becomes part of the test name, so it must be unique in its table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Text, Measure, testing::ValuesIn(kMeasureCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct DrawCase {
    const char* name;
    const char* text;
    Rect rect;
    unsigned format;
    std::vector<Run> runs;
};

void PrintTo(const DrawCase& c, std::ostream* os)
{
    *os << c.name;
}

// A centred x is left + (width - line width) / 2: "everything" is 60 wide in a rectangle 30 wide
// starting at 10, so 10 + (30 - 60) / 2 = -5. For "a b c" the third line would start at y 26, past
// the bottom of 20, and is not drawn.
const auto kDrawCases = std::to_array<DrawCase>({
    {"AccessKeyNotDrawn", "&Open", {0, 0, 24, 13}, kCaption, {{0, 0, "Open"}}},
    {"DoubledAmpersandDrawsOne",
     "Fish && Chips",
     {0, 0, 72, 13},
     kCaption,
     {{0, 0, "Fish & Chips"}}},
    {"EachLineCentred",
     "Open ROM file",
     {0, 0, 40, 39},
     kCaption,
     {{8, 0, "Open"}, {11, 13, "ROM"}, {8, 26, "file"}}},
    {"VerticalCentreIgnored", "OK", {0, 0, 40, 40}, kCaption, {{14, 0, "OK"}}},
    {"LongWordCentredPastTheEdges",
     "Save everything",
     {10, 0, 40, 26},
     kCaption,
     {{13, 0, "Save"}, {-5, 13, "everything"}}},
    {"LeftAlignedWithoutCentre",
     "Open ROM",
     {3, 2, 40, 30},
     TextWordBreak,
     {{3, 2, "Open"}, {3, 15, "ROM"}}},
    {"LinesBelowTheRectAreNotDrawn", "a b c", {0, 0, 6, 20}, kCaption, {{0, 0, "a"}, {0, 13, "b"}}},
    {"EmptyCaptionDrawsNothing", "", {0, 0, 40, 13}, kCaption, {}},
});

class Draw : public testing::TestWithParam<DrawCase> {};

TEST_P(Draw, DrawsTheseRunsInsideTheRectOnly)
{
    const DrawCase& c = GetParam();
    RecordingFont font;
    Surface surface(80, 45, kBackground);
    surface.setTextColor(kInk);
    // drawText takes the rectangle by non-const reference, so a copy is passed and later compared
    // with the case to show that drawing didn't alter it.
    Rect rect = c.rect;
    drawText(&surface, font, c.text, rect, c.format);
    EXPECT_EQ(font.runs, c.runs);
    EXPECT_EQ(rect, c.rect);
    for (int y = 0; y < surface.height(); ++y) {
        for (int x = 0; x < surface.width(); ++x) {
            if (!c.rect.contains(x, y)) {
                ASSERT_EQ(surface.pixel(x, y), kBackground) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Text, Draw, testing::ValuesIn(kDrawCases),
                         [](const auto& info) { return std::string(info.param.name); });

std::vector<int> inkColumns(const Surface& surface, int row)
{
    std::vector<int> columns;
    for (int x = 0; x < surface.width(); ++x) {
        if (surface.pixel(x, row) == kInk) {
            columns.push_back(x);
        }
    }
    return columns;
}

// The underline spans the full advance, columns 0 to 5, while a glyph inks only the first five
// columns of its cell, which leaves the gaps at 5, 11 and 17 in row 0.
TEST(DrawText, AccessKeyUnderlinesTheNextCharacter)
{
    Surface surface(30, 13, kBackground);
    surface.setTextColor(kInk);
    Rect rect{0, 0, 24, 13};
    drawText(&surface, kFont, "&Open", rect, kCaption);
    EXPECT_EQ(inkColumns(surface, 11), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(inkColumns(surface, 0), (std::vector<int>{0,  1,  2,  3,  4,  6,  7,  8,  9,  10,
                                                        12, 13, 14, 15, 16, 18, 19, 20, 21, 22}));
}

TEST(DrawText, DoubledAmpersandUnderlinesNothing)
{
    Surface surface(80, 13, kBackground);
    surface.setTextColor(kInk);
    Rect rect{0, 0, 72, 13};
    drawText(&surface, kFont, "Fish && Chips", rect, kCaption);
    EXPECT_TRUE(inkColumns(surface, 11).empty());
    EXPECT_EQ(inkColumns(surface, 5).size(), 10u * 5u); // ten glyphs, two blanks
}

// The "l" is byte 7 of the paragraph and the second line begins at byte 5, so the layout must
// subtract the line's start before measuring up to it.
TEST(DrawText, UnderlineFollowsItsCharacterOntoAWrappedLine)
{
    Surface surface(40, 30, kBackground);
    surface.setTextColor(kInk);
    Rect rect{0, 0, 30, 26};
    drawText(&surface, kFont, "Save fi&le", rect, kCaption);
    // Second line "file" starts at (30 - 24) / 2 = 3; "l" is its third cell.
    EXPECT_EQ(inkColumns(surface, 13 + 11), (std::vector<int>{15, 16, 17, 18, 19, 20}));
    EXPECT_TRUE(inkColumns(surface, 11).empty());
}

// "Ü" is two bytes in UTF-8, yet its underline must be one cell wide, neither half a character nor
// two cells.
TEST(DrawText, UnderlineCoversAWholeMultiByteCharacter)
{
    Surface surface(30, 13, kBackground);
    surface.setTextColor(kInk);
    Rect rect{0, 0, 24, 13};
    drawText(&surface, kFont, "&Über", rect, kCaption);
    EXPECT_EQ(inkColumns(surface, 11), (std::vector<int>{0, 1, 2, 3, 4, 5}));
}

TEST(DrawText, DrawsGlyphsOnlyAndLeavesTheBackground)
{
    Surface surface(40, 13);
    for (int x = 0; x < 40; ++x) {
        // Each column gets its own colour, so a blank or gap filled with any single colour would
        // show up.
        surface.fillRect({x, 0, x + 1, 13}, rgb(x, 1, 2));
    }
    surface.setTextColor(kInk);
    Rect rect{0, 0, 18, 13};
    drawText(&surface, kFont, "a b", rect, kCaption);
    for (int x = 0; x < 40; ++x) {
        // "a" inks columns 0 to 4, the blank takes the cell from 6 to 11, and "b" inks 12 to 16.
        const bool glyph = x < 5 || (x >= 12 && x < 17);
        EXPECT_EQ(surface.pixel(x, 3), glyph ? kInk : rgb(x, 1, 2)) << x;
        EXPECT_EQ(surface.pixel(x, 12), rgb(x, 1, 2)) << x;
    }
}

TEST(DrawText, ClipsGlyphsToTheRect)
{
    Surface surface(20, 20, kBackground);
    surface.setTextColor(kInk);
    // The rectangle is 11 wide and 5 high, against a single word 24 wide with glyphs 10 high. Two
    // glyphs show, at columns 2 to 6 and 8 to 12, with only their top five rows.
    Rect rect{2, 3, 13, 8};
    drawText(&surface, kFont, "MMMM", rect, TextWordBreak);
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 20; ++x) {
            const bool glyph = rect.contains(x, y) && (x - rect.left) % 6 != 5;
            EXPECT_EQ(surface.pixel(x, y), glyph ? kInk : kBackground)
                << "at (" << x << ", " << y << ")";
        }
    }
}

TEST(DrawText, ReturnsTheHeightWhetherOrNotItDraws)
{
    Rect rect{0, 0, 40, 100};
    // At width 40 the text breaks into three lines of 13. The same rectangle serves both calls
    // because neither asks for measuring, so it stays unchanged.
    EXPECT_EQ(drawText(nullptr, kFont, "Open ROM file", rect, kCaption), 39);
    Surface surface(40, 40, kBackground);
    EXPECT_EQ(drawText(&surface, kFont, "Open ROM file", rect, kCaption), 39);
}

// Measuring and drawing go through the same breaking, so a caption always
// fits the rectangle measured for it.
TEST(DrawText, EveryCaptionFitsItsMeasuredRectangle)
{
    const std::array<TestFont, 3> fonts{TestFont(), TestFont(7, 16, 12), TestFont(1, 3, 2)};
    const std::vector<std::string> texts = fit::captions(300);
    for (const TestFont& font : fonts) {
        for (const std::string& text : texts) {
            for (const int width : fit::widths()) {
                const fit::Outcome out = fit::check(font, text, width);
                // ASSERT ends the test at the first failing combination, so one broken rule
                // doesn't report every caption, width and font.
                ASSERT_EQ(out.outside, 0)
                    << '"' << text << "\" width " << width << ": (" << out.firstOutside.x << ", "
                    << out.firstOutside.y << ")";
                ASSERT_EQ(out.reach, 0) << '"' << text << "\" width " << width;
                ASSERT_TRUE(out.clipCutNothing) << '"' << text << "\" width " << width;
            }
        }
    }
}

} // namespace
} // namespace platform
