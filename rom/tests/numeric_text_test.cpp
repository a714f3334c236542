/*
 * Pins down how text becomes a number, in tables of cases run through parameterized tests.
 * LeadingNumber takes what it can from the start of a text and falls back to 0, while FullNumber
 * wants the entire text to be a number and otherwise returns nothing. RoundToInt32 narrows a
 * double to 32 bits, and the Int32 forms show parsing and rounding together. The last test
 * switches the process's numeric locale for a moment to show that parsing does not follow it.
 */
#include "rom/numeric_text.h"

#include <clocale>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace rom {
namespace {

struct LeadingCase {
    const char* name;
    const char* text;
    double expected;
};

class LeadingNumberTest : public ::testing::TestWithParam<LeadingCase> {};

TEST_P(LeadingNumberTest, TakesTheNumberTheTextBeginsWith)
{
    // Compares doubles exactly, which works because each expected value, such as 2.5 or 0.5, has
    // an exact binary form.
    EXPECT_EQ(LeadingNumber(GetParam().text), GetParam().expected);
}

// An "e" without digits after it is no exponent, so "2eggs" gives 2. "0x1F" gives 0 because
// reading stops at the x. A result of 0 therefore does not tell "0" from text without a number.
INSTANTIATE_TEST_SUITE_P(
    Cases, LeadingNumberTest,
    ::testing::Values(LeadingCase{"Plain", "353", 353}, LeadingCase{"LeadingBlanks", "  \t13", 13},
                      LeadingCase{"TrailingText", "13 bytes", 13},
                      LeadingCase{"Fraction", "2.5x", 2.5}, LeadingCase{"Negative", "-7", -7},
                      LeadingCase{"Plus", "+7", 7}, LeadingCase{"BareFraction", ".5", 0.5},
                      LeadingCase{"Exponent", "1e3", 1000}, LeadingCase{"LetterAfterE", "2eggs", 2},
                      LeadingCase{"Empty", "", 0}, LeadingCase{"NoNumber", "abc", 0},
                      LeadingCase{"SignAlone", "-", 0},
                      LeadingCase{"HexIsNotLeadingNumber", "0x1F", 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct FullCase {
    const char* name;
    const char* text;
    std::optional<double> expected;
};

class FullNumberTest : public ::testing::TestWithParam<FullCase> {};

TEST_P(FullNumberTest, WantsTheWholeTextToBeANumber)
{
    EXPECT_EQ(FullNumber(GetParam().text), GetParam().expected);
}

// Blanks around the number are allowed but not inside it, and both hex prefixes, &H and 0x, work
// in either case. A prefix without digits is no number, not zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, FullNumberTest,
    ::testing::Values(FullCase{"Plain", "2388129", 2388129},
                      FullCase{"BlanksAround", " 4565004\t ", 4565004},
                      FullCase{"Fraction", "-1.25", -1.25}, FullCase{"Exponent", "2E2", 200},
                      FullCase{"HexAmpersand", "&H24709A", 0x24709A},
                      FullCase{"HexLowerPrefix", "&h1f", 0x1F}, FullCase{"HexZeroX", "0x1F", 0x1F},
                      FullCase{"HexUpperX", "0X1f", 0x1F}, FullCase{"Empty", "", std::nullopt},
                      FullCase{"BlanksOnly", "   ", std::nullopt},
                      FullCase{"TrailingText", "13 bytes", std::nullopt},
                      FullCase{"InnerBlank", "1 3", std::nullopt},
                      FullCase{"HexWithoutDigits", "0x", std::nullopt},
                      FullCase{"BadHexDigit", "&H1G", std::nullopt},
                      FullCase{"NoNumber", "offset", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

struct RoundCase {
    const char* name;
    double value;
    std::optional<std::int32_t> expected;
};

class RoundToInt32Test : public ::testing::TestWithParam<RoundCase> {};

TEST_P(RoundToInt32Test, RoundsHalvesToEvenAndRefusesOutOfRange)
{
    EXPECT_EQ(RoundToInt32(GetParam().value), GetParam().expected);
}

// Ties go to the even neighbour, which decides the limits too: 2147483647.5 rounds to 2147483648
// and is refused, while -2147483648.5 rounds to -2147483648 and still fits. The range check must
// therefore apply to the rounded value, not to the input.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoundToInt32Test,
    ::testing::Values(RoundCase{"HalfDown", 0.5, 0}, RoundCase{"HalfUp", 1.5, 2},
                      RoundCase{"TwoAndHalf", 2.5, 2}, RoundCase{"NegativeHalf", -2.5, -2},
                      RoundCase{"NegativeOneAndHalf", -1.5, -2}, RoundCase{"Nearest", 2.6, 3},
                      RoundCase{"Largest", 2147483647.4, 2147483647},
                      RoundCase{"RoundsPastLargest", 2147483647.5, std::nullopt},
                      RoundCase{"SmallestByEvenTie", -2147483648.5, -2147483648},
                      RoundCase{"BelowSmallest", -2147483649.0, std::nullopt},
                      RoundCase{"Infinite", std::numeric_limits<double>::infinity(), std::nullopt},
                      RoundCase{"NotANumber", std::nan(""), std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(NumericText, ConversionsToInt32)
{
    // 353.5 becomes 354 and 12.5 becomes 12, both by the tie rule. "none" gives 0, but "9e99"
    // holds a number that does not fit and gives nullopt.
    EXPECT_EQ(LeadingInt32("353.5 records"), 354);
    EXPECT_EQ(LeadingInt32("none"), 0);
    EXPECT_EQ(LeadingInt32("9e99"), std::nullopt);
    EXPECT_EQ(FullInt32(" 12.5 "), 12);
    // 0x80000000 is 2147483648, one more than the largest value; it is refused, not wrapped to a
    // negative number.
    EXPECT_EQ(FullInt32("0x80000000"), std::nullopt);
    EXPECT_EQ(FullInt32(""), std::nullopt);
}

TEST(NumericText, DecimalPointDoesNotDependOnTheLocale)
{
    // A null locale argument only queries. The name is copied into a string because a later
    // setlocale call may overwrite the buffer it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // A failed setlocale leaves the locale as it was, so skipping here needs no restore.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) {
        GTEST_SKIP() << "no German locale on this machine";
    }
    // German writes the decimal point as a comma, so a parser that follows the locale, as strtod
    // does, would stop after the 2.
    EXPECT_EQ(FullNumber("2.5"), 2.5);
    EXPECT_EQ(LeadingNumber("1.5"), 1.5);
    // The locale belongs to the whole process and would leak into later tests. The checks above
    // are EXPECT, not ASSERT, so a failed one still reaches this line.
    std::setlocale(LC_NUMERIC, previous.c_str());
}

} // namespace
} // namespace rom
