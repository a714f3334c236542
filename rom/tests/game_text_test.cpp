/*
 * Checks the conversion between game text and readable strings in both directions. Decoding is
 * tested on a table of cases and then on each of the 256 single codes; encoding is tested on the
 * demo names and a few chosen strings. DecodeGameText takes hex digits but EncodeGameText returns
 * raw bytes, so a round trip has to spell the bytes as hex in between.
 */
#include "rom/demo/demo_rom.h"
#include "rom/game_text.h"

#include <gtest/gtest.h>

namespace rom {
namespace {

struct DecodeCase {
    const char* name;
    const char* hexText;
    const char* expected;
};

class DecodeGameTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeGameTextTest, Decodes)
{
    EXPECT_EQ(DecodeGameText(GetParam().hexText), GetParam().expected);
}

// In C8C9FF0000 decoding stops at FF, so the zeros after it do not become spaces. Names become
// part of the test names and must suit them: letters and digits, no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeGameTextTest,
    ::testing::Values(
        DecodeCase{"StopsAtTerminator", "C8C9FF0000", "NO"},
        DecodeCase{"ZeroIsASpace", "C8000000", "N   "}, DecodeCase{"TerminatorAlone", "FF", ""},
        DecodeCase{"Empty", "", ""},
        // The digits sit at A1..AA; B9 and BA keep their own zero.
        DecodeCase{"Digits", "A1A2A3A4A5A6A7A8A9AA", "0123456789"},
        DecodeCase{"DigitsAndOtherZeros", "A1AAB9BA", "0900"},
        DecodeCase{"Conversion2", "BDC9C8D0BFCCCDC3C9C800A3FF", "CONVERSION 2"},
        DecodeCase{"Quotes", "B1C8B2", "\"N\""}, DecodeCase{"UnlistedCodesVanish", "01C802", "N"},
        DecodeCase{"LineBreak", "C8FEC9", "N\r\nO"}, DecodeCase{"Letters", "BBD4D5EE", "AZaz"},
        DecodeCase{"NonAscii", "1BAF", "\u00E9\u00B7"},
        DecodeCase{"Punctuation", "ABACADAEB0B3B4B5B6B7B8", "!?.-[...][m][f]$,[x]/"},
        DecodeCase{"NoTerminatorDecodesToTheEnd", "BBBBBBBBBBBBBBBBBBBBBBBBBB", "AAAAAAAAAAAAA"},
        DecodeCase{"LowerCaseCodeIsNotInTheTable", "bbBB", "A"},
        DecodeCase{"OddTrailingDigit", "BBB", "A"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DecodeGameText, EveryByteFallsIntoExactlyOneRow)
{
    int listed = 0;
    for (int code = 0; code < 256; ++code) {
        // Two digits and the closing null. They must be upper case, since lower-case codes are not
        // matched.
        char hex[3];
        std::snprintf(hex, sizeof hex, "%02X", code);
        listed += DecodeGameText(hex).empty() ? 0 : 1;
    }
    // 81 codes have an output; FF ends the record and every other code gives nothing.
    EXPECT_EQ(listed, 81);
}

TEST(EncodeGameText, EveryDemoNameRoundTrips)
{
    for (const std::string& name : demo::DemoMoveNames()) {
        const auto bytes = EncodeGameText(name);
        ASSERT_TRUE(bytes.has_value()) << name;
        std::string hex;
        for (const std::uint8_t b : *bytes) {
            char digits[3];
            std::snprintf(digits, sizeof digits, "%02X", b);
            hex += digits;
        }
        EXPECT_EQ(DecodeGameText(hex), name);
    }
}

TEST(EncodeGameText, SharedOutputsTakeTheFirstCodeAndUnknownCharactersFail)
{
    // Zero is the output of A1, B9 and BA, and the quote of B1 and B2; the lowest code is chosen.
    EXPECT_EQ(EncodeGameText("0\""), (std::vector<std::uint8_t>{0xA1, 0xB1}));
    // A line break and [x] are each matched as a unit and give one byte.
    EXPECT_EQ(EncodeGameText("\u00E9\r\n[x]"), (std::vector<std::uint8_t>{0x1B, 0xFE, 0xB7}));
    // One character without a code fails the whole text; no partial result comes back.
    EXPECT_EQ(EncodeGameText("a_b"), std::nullopt);
}

} // namespace
} // namespace rom
