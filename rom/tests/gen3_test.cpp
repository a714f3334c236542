// Tests of what the game code and revision say, and of the games' full character tables.

#include "rom/gen3.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace rom {
namespace {

// The code and revision are the input, the other three fields the expected answer. The layout
// revision is kept apart from the revision because the two can differ: AXVE at revision 2 is
// expected to report layout 1.
struct CodeCase {
    const char* code;
    int revision;
    Game game;
    Language language;
    int layoutRevision;
};

class IdentifyTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(IdentifyTest, NamesTheGameTheLanguageAndTheLayout)
{
    const std::optional<GameIdentity> game = IdentifyGame(GetParam().code, GetParam().revision);
    // The assertion ends the test here on an empty result, because the lines below dereference the
    // optional.
    ASSERT_TRUE(game);
    EXPECT_EQ(game->game, GetParam().game);
    EXPECT_EQ(game->language, GetParam().language);
    EXPECT_EQ(game->layoutRevision, GetParam().layoutRevision);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IdentifyTest,
    ::testing::Values(CodeCase{"AXVE", 0, Game::Ruby, Language::English, 0},
                      CodeCase{"AXPD", 1, Game::Sapphire, Language::German, 1},
                      // Ruby and Sapphire revision 2 share revision 1's layout.
                      CodeCase{"AXVE", 2, Game::Ruby, Language::English, 1},
                      CodeCase{"AXPE", 2, Game::Sapphire, Language::English, 1},
                      CodeCase{"BPRF", 0, Game::FireRed, Language::French, 0},
                      CodeCase{"BPGS", 0, Game::LeafGreen, Language::Spanish, 0},
                      CodeCase{"BPEI", 0, Game::Emerald, Language::Italian, 0},
                      CodeCase{"BPRJ", 1, Game::FireRed, Language::Japanese, 1},
                      CodeCase{"BPET", 0, Game::Emerald, Language::FanTranslation, 0},
                      // FireRed revision 2 has no facts, yet its game and language are known.
                      CodeCase{"BPRE", 2, Game::FireRed, Language::English, 2}),
    [](const auto& info) {
        // GoogleTest needs a different name for each case of a suite. The code alone would repeat,
        // since AXVE is listed at revisions 0 and 2, so the revision is appended, giving AXVE0 and
        // AXVE2.
        return std::string(info.param.code) + std::to_string(info.param.revision);
    });

TEST(IdentifyGame, RefusesCodesOfOtherGames)
{
    // These codes fail in different ways. BPRX has a known start but an unknown last letter, and
    // BPR and BPREE have three and five characters instead of four. AXVT shows that the last
    // letter is judged together with the game: T is accepted after BPE in the cases above, but not
    // after AXV.
    for (const char* code : {"QDMO", "BPRX", "AXVT", "ABCD", "BPR", "BPREE"}) {
        EXPECT_FALSE(IdentifyGame(code, 0)) << code;
    }
}

TEST(IdentifyGame, JapaneseLayoutsHaveShorterRecordsAndTheirOwnTable)
{
    const GameIdentity japanese = *IdentifyGame("AXVJ", 0);
    EXPECT_EQ(japanese.moveNameBytes(), 8);
    EXPECT_EQ(japanese.speciesNameBytes(), 6);
    EXPECT_EQ(japanese.charset(), Charset::Japanese);
    const GameIdentity french = *IdentifyGame("AXVF", 0);
    EXPECT_EQ(french.moveNameBytes(), 13);
    EXPECT_EQ(french.charset(), Charset::Western);
    EXPECT_TRUE(IdentifyGame("BPGE", 0)->hasHeaderBlock());
    EXPECT_FALSE(french.hasHeaderBlock());
}

TEST(VersionFacts, EveryVersionOfTheFactTablesIsKnownOnce)
{
    std::set<std::pair<std::string, int>> versions;
    for (const VersionFacts& facts : AllVersionFacts()) {
        // The second member of the result is false when the pair was already in the set, so a
        // version listed twice fails here and is named in the message.
        EXPECT_TRUE(versions.emplace(std::string(facts.gameCode), facts.revision).second)
            << facts.gameCode << facts.revision;
        const std::optional<GameIdentity> game = IdentifyGame(facts.gameCode, facts.revision);
        ASSERT_TRUE(game) << facts.gameCode;
        // The record lengths are held both in the fact table and by the identity. They must agree,
        // or the same name table would be read with two different strides.
        EXPECT_EQ(facts.moveNameBytes, game->moveNameBytes()) << facts.gameCode;
        EXPECT_EQ(facts.speciesNameBytes, game->speciesNameBytes()) << facts.gameCode;
        // The lookup uses the layout revision, not the entry's own. An entry that shares an
        // earlier revision's layout must therefore have its TM list at the same place as that
        // earlier entry.
        EXPECT_EQ(FindVersionFacts(facts.gameCode, game->layoutRevision)->tmList, facts.tmList);
    }
    // The set holds distinct pairs, so a duplicate cannot make up for a version that has gone
    // missing. Adding a version to the table means raising this number.
    EXPECT_EQ(versions.size(), 48u);
    EXPECT_EQ(FindVersionFacts("BPRE", 0)->tmListPointerAt, 0x125A8C);
    // IdentifyGame accepts this same code and revision, so callers must expect a known game whose
    // facts are a null pointer.
    EXPECT_EQ(FindVersionFacts("BPRE", 2), nullptr);
}

struct TextCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    Charset charset;
    const char* text;
    bool terminated;
    int unknown;
};

class DecodeRecordTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(DecodeRecordTest, ReadsTheGamesOwnTable)
{
    const GameTextRecord record = DecodeRecord(GetParam().bytes, GetParam().charset);
    EXPECT_EQ(record.text, GetParam().text);
    EXPECT_EQ(record.terminated, GetParam().terminated);
    EXPECT_EQ(record.unknownBytes, GetParam().unknown);
    // Only a text without unknown bytes can be encoded back. An unknown byte was decoded to a
    // spelled-out code such as \xFD, which is four characters of text and no longer the one byte.
    if (GetParam().unknown == 0) {
        std::vector<std::uint8_t> written = EncodeText(GetParam().text, GetParam().charset).value();
        // EncodeText leaves out the end mark, so it is added where the record had one.
        if (GetParam().terminated) {
            written.push_back(0xFF);
        }
        // Only as many bytes as were written are compared, because what follows the end mark is
        // not part of the text. POUND gives five letters and 0xFF, so the seventh byte of that
        // record, 0x00, is ignored.
        EXPECT_EQ(
            std::vector<std::uint8_t>(GetParam().bytes.begin(),
                                      GetParam().bytes.begin() + std::ptrdiff_t(written.size())),
            written);
    }
}

// Capital letters count up from 0xBB for A, so 0xCA, 15 further on, is P. In the Escape case only
// 0xFC counts as unknown: the 0x0C after it is decoded as an ordinary character, not taken as the
// argument of a control sequence. NoEnd runs to the end of its bytes without meeting 0xFF, which
// yields the text but leaves terminated false.
INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeRecordTest,
    ::testing::Values(
        TextCase{"Letters",
                 {0xCA, 0xC9, 0xCF, 0xC8, 0xBE, 0xFF, 0x00},
                 Charset::Western,
                 "POUND",
                 true,
                 0},
        // The digits start at 0xA1 with 0.
        TextCase{"Digits", {0xA1, 0xA2, 0xAA, 0xFF}, Charset::Western, "019", true, 0},
        TextCase{"Accents",
                 {0x1B, 0xD7, 0xE0, 0xD5, 0xDD, 0xE6, 0xFF},
                 Charset::Western,
                 "\u00E9clair",
                 true,
                 0},
        TextCase{"Umlauts", {0xF1, 0xF5, 0xB8, 0xFF}, Charset::Western, "\u00C4\u00F6,", true, 0},
        TextCase{
            "Signs", {0xB5, 0xB6, 0xB0, 0xFF}, Charset::Western, "\u2642\u2640\u2026", true, 0},
        TextCase{"LineBreak", {0xC8, 0xFE, 0xC9, 0xFF}, Charset::Western, "N\nO", true, 0},
        TextCase{"NoEnd", {0xBB, 0xBB}, Charset::Western, "AA", false, 0},
        // 0xFC and 0xFD start control sequences: no character, their codes shown.
        TextCase{"ControlCode", {0xBB, 0xFD, 0xFF}, Charset::Western, "A\\xFD", true, 1},
        TextCase{"Escape", {0xFC, 0x0C, 0xBB, 0xFF}, Charset::Western, "\\xFC\u00CFA", true, 1},
        TextCase{
            "Hiragana", {0x01, 0x02, 0x2E, 0xFF}, Charset::Japanese, "\u3042\u3044\u3093", true, 0},
        TextCase{
            "Katakana", {0x51, 0x7E, 0xAE, 0xFF}, Charset::Japanese, "\u30A2\u30F3\u30FC", true, 0},
        TextCase{"JapaneseSpace", {0x00, 0xBB, 0xFF}, Charset::Japanese, "\u3000A", true, 0},
        // 0xF6 is a Western character only.
        TextCase{"NotInTheJapaneseTable", {0xF6, 0xFF}, Charset::Japanese, "\\xF6", true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EncodeText, RefusesACharacterTheTableLacks)
{
    // A missing character makes the whole result empty instead of being dropped or replaced. The
    // last line shows that plain ASCII is no guarantee either, as the Western table has no tilde.
    EXPECT_FALSE(EncodeText("\u3042", Charset::Western));
    EXPECT_FALSE(EncodeText("\u00E9", Charset::Japanese));
    EXPECT_FALSE(EncodeText("~", Charset::Western));
}

} // namespace
} // namespace rom
