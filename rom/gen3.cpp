/*
 * Resolves a cartridge's game code and revision to a game, language and layout, and looks up the
 * table offsets recorded for that layout. The two steps meet in layoutRevision: IdentifyGame
 * computes it and FindVersionFacts matches rows by it. Passing the plain revision 2 of AXVE would
 * pick the row without pointer places instead of the revision 1 row that has them. A code can be
 * identified and still have no row, as BPEE revision 1 does. The table is constant static data, so
 * the views, spans and pointers handed out stay valid for the whole run.
 */
#include "rom/gen3.h"

#include <array>

namespace rom {
namespace {

// code, revision, move names record 0, name record bytes, TM/HM list, its unused copy,
// compatibility table, species name record bytes, TM/HM list pointer at, compatibility pointer
// at, checked. From the public fact tables of the versions and of the games' pointer slots; the
// German Ruby and Sapphire slots and the later FireRed and LeafGreen build (revision 10) from the
// places of every table in the retail images (rom/code_facts.h).
constexpr VersionFacts kVersions[] = {
    {"AXVE", 0, 0x1F8320, 13, 0x376504, std::nullopt, 0x1FD0F0, 11, 0x06F038, 0x0403B0, true},
    {"AXVE", 1, 0x1F8338, 13, 0x37651C, std::nullopt, 0x1FD108, 11, 0x06F058, 0x0403D0, true},
    {"AXVE", 2, 0x1F8338, 13, 0x37651C, std::nullopt, 0x1FD108, 11, std::nullopt, std::nullopt,
     false},
    {"AXPE", 0, 0x1F82B0, 13, 0x376494, std::nullopt, 0x1FD080, 11, 0x06F03C, 0x0403B0, true},
    {"AXPE", 1, 0x1F82C8, 13, 0x3764AC, std::nullopt, 0x1FD098, 11, 0x06F05C, 0x0403D0, false},
    {"AXPE", 2, 0x1F82C8, 13, 0x3764AC, std::nullopt, 0x1FD098, 11, std::nullopt, std::nullopt,
     false},
    {"BPEE", 0, std::nullopt, 13, 0x616040, 0x615B94, 0x31E898, 11, 0x1B6D10, 0x06E048, false},
    {"BPRE", 0, 0x247094, 13, 0x45A80C, 0x45A5A4, 0x252BC8, 11, 0x125A8C, 0x043C68, true},
    {"BPGE", 0, 0x247070, 13, 0x45A22C, 0x459FC4, 0x252BA4, 11, 0x125A64, 0x043C68, true},
    {"BPRE", 1, 0x247104, 13, 0x45A86C, 0x45A604, 0x252C38, 11, 0x125B04, 0x043C7C, true},
    {"BPGE", 1, 0x2470E0, 13, 0x45A29C, 0x45A034, 0x252C14, 11, 0x125ADC, 0x043C7C, true},
    {"BPRE", 10, 0x244C60, 13, 0x458218, 0x457FB0, 0x250794, 11, 0x12956C, 0x047410, true},
    {"BPGE", 10, 0x244C3C, 13, 0x457C48, 0x4579E0, 0x250770, 11, 0x129544, 0x047410, true},
    {"AXVF", 0, 0x200728, 13, 0x37D168, std::nullopt, 0x20553C, 11, std::nullopt, std::nullopt,
     false},
    {"AXVF", 1, 0x200728, 13, 0x37D168, std::nullopt, 0x20553C, 11, std::nullopt, std::nullopt,
     false},
    {"AXPF", 0, 0x2006B8, 13, 0x37D0F8, std::nullopt, 0x2054CC, 11, std::nullopt, std::nullopt,
     false},
    {"AXPF", 1, 0x2006B8, 13, 0x37D0F8, std::nullopt, 0x2054CC, 11, std::nullopt, std::nullopt,
     false},
    {"BPEF", 0, std::nullopt, 13, 0x61A3C8, 0x619F1C, 0x326408, 11, std::nullopt, std::nullopt,
     false},
    {"AXVD", 0, 0x20529C, 13, 0x381CEC, std::nullopt, 0x20A0C0, 11, 0x06F378, 0x0405A4, true},
    {"AXVD", 1, 0x20529C, 13, 0x381CEC, std::nullopt, 0x20A0C0, 11, 0x06F378, 0x0405A4, true},
    {"AXPD", 0, 0x205230, 13, 0x381C80, std::nullopt, 0x20A054, 11, 0x06F37C, 0x0405A4, true},
    {"AXPD", 1, 0x205230, 13, 0x381C80, std::nullopt, 0x20A054, 11, 0x06F37C, 0x0405A4, true},
    {"BPED", 0, std::nullopt, 13, 0x627508, 0x62705C, 0x333258, 11, std::nullopt, std::nullopt,
     false},
    {"AXVS", 0, 0x1FD040, 13, 0x379A9C, std::nullopt, 0x201E6C, 11, std::nullopt, std::nullopt,
     false},
    {"AXVS", 1, 0x1FD040, 13, 0x379A9C, std::nullopt, 0x201E6C, 11, std::nullopt, std::nullopt,
     false},
    {"AXPS", 0, 0x1FCFD0, 13, 0x379A2C, std::nullopt, 0x201DFC, 11, std::nullopt, std::nullopt,
     false},
    {"AXPS", 1, 0x1FCFD0, 13, 0x379A2C, std::nullopt, 0x201DFC, 11, std::nullopt, std::nullopt,
     false},
    {"BPES", 0, std::nullopt, 13, 0x618E80, 0x6189D4, 0x324B54, 11, std::nullopt, std::nullopt,
     false},
    {"AXVI", 0, 0x1F9FBC, 13, 0x3769F4, std::nullopt, 0x1FEDC8, 11, std::nullopt, std::nullopt,
     false},
    {"AXVI", 1, 0x1F9FBC, 13, 0x3769F4, std::nullopt, 0x1FEDC8, 11, std::nullopt, std::nullopt,
     false},
    {"AXPI", 0, 0x1F9F4C, 13, 0x376984, std::nullopt, 0x1FED58, 11, std::nullopt, std::nullopt,
     false},
    {"AXPI", 1, 0x1F9F4C, 13, 0x376984, std::nullopt, 0x1FED58, 11, std::nullopt, std::nullopt,
     false},
    {"BPEI", 0, std::nullopt, 13, 0x612BDC, 0x612730, 0x31E298, 11, std::nullopt, std::nullopt,
     false},
    {"BPRF", 0, std::nullopt, 13, 0x453E10, 0x453BA8, 0x24D018, 11, std::nullopt, std::nullopt,
     false},
    {"BPGF", 0, std::nullopt, 13, 0x452BD0, 0x452968, 0x24CFF4, 11, std::nullopt, std::nullopt,
     false},
    {"BPRD", 0, std::nullopt, 13, 0x45B8D8, 0x45B670, 0x252AEC, 11, std::nullopt, std::nullopt,
     false},
    {"BPGD", 0, std::nullopt, 13, 0x45AADC, 0x45A874, 0x252AC8, 11, std::nullopt, std::nullopt,
     false},
    {"BPRS", 0, std::nullopt, 13, 0x454E84, 0x454C1C, 0x24E390, 11, std::nullopt, std::nullopt,
     false},
    {"BPGS", 0, std::nullopt, 13, 0x454614, 0x4543AC, 0x24E36C, 11, std::nullopt, std::nullopt,
     false},
    {"BPRI", 0, std::nullopt, 13, 0x4517E8, 0x451580, 0x24BCA8, 11, 0x125B1C, 0x043B54, false},
    {"BPGI", 0, std::nullopt, 13, 0x451018, 0x450DB0, 0x24BC84, 11, std::nullopt, std::nullopt,
     false},
    {"AXVJ", 0, 0x1CACFC, 8, 0x35017C, std::nullopt, 0x1CEEA4, 6, std::nullopt, std::nullopt,
     false},
    {"AXPJ", 0, 0x1CAC8C, 8, 0x35010C, std::nullopt, 0x1CEE34, 6, std::nullopt, std::nullopt,
     false},
    {"BPEJ", 0, std::nullopt, 8, 0x5E18F8, 0x5E144C, 0x2EF220, 6, std::nullopt, std::nullopt,
     false},
    {"BPET", 0, std::nullopt, 8, 0x5E18F8, 0x5E144C, 0x2EF220, 6, std::nullopt, std::nullopt,
     false},
    {"BPRJ", 0, std::nullopt, 8, 0x419F9C, 0x419D34, 0x20F5D0, 6, std::nullopt, std::nullopt,
     false},
    {"BPRJ", 1, std::nullopt, 8, 0x41589C, 0x415634, 0x20ADE8, 6, std::nullopt, std::nullopt,
     false},
    {"BPGJ", 0, std::nullopt, 8, 0x419F24, 0x419CBC, 0x20F5AC, 6, std::nullopt, std::nullopt,
     false},
};

} // namespace

// The view refers to a string literal, so it can be kept without a copy. The switch has no default
// label, which lets a compiler warn when a new Game gets no case; "?" is left for a value outside
// the enumerators.
std::string_view GameName(Game game)
{
    switch (game) {
    case Game::Ruby:
        return "Ruby";
    case Game::Sapphire:
        return "Sapphire";
    case Game::FireRed:
        return "FireRed";
    case Game::LeafGreen:
        return "LeafGreen";
    case Game::Emerald:
        return "Emerald";
    }
    return "?";
}

// These words end up inside the parentheses of describe(), so the fan translation's whole phrase
// has to read well there.
std::string_view LanguageName(Language language)
{
    switch (language) {
    case Language::Japanese:
        return "Japanese";
    case Language::English:
        return "English";
    case Language::French:
        return "French";
    case Language::German:
        return "German";
    case Language::Spanish:
        return "Spanish";
    case Language::Italian:
        return "Italian";
    case Language::FanTranslation:
        return "English fan translation of the Japanese game";
    }
    return "?";
}

// Shows the cartridge's own revision, not layoutRevision: AXVE revision 2 reads "Ruby (English),
// revision 2" although its offsets come from the revision 1 row.
std::string GameIdentity::describe() const
{
    // The names are views, and joining with + needs a std::string, hence the conversions.
    return std::string(GameName(game)) + " (" + std::string(LanguageName(language)) +
           "), revision " + std::to_string(revision);
}

// The first three characters choose the game and the fourth the language, both case-sensitively:
// "BPRD" with revision 0 gives FireRed, German, layout revision 0. The revision is taken as it
// comes, with no range check; an unknown one shows up only when FindVersionFacts returns nullptr.
std::optional<GameIdentity> IdentifyGame(std::string_view gameCode, int revision)
{
    // Each prefix and each letter occurs once, so the loops below need no break. With a duplicate
    // the later entry would win.
    static constexpr std::pair<std::string_view, Game> kGames[] = {
        {"AXV", Game::Ruby},      {"AXP", Game::Sapphire}, {"BPR", Game::FireRed},
        {"BPG", Game::LeafGreen}, {"BPE", Game::Emerald},
    };
    static constexpr std::pair<char, Language> kLanguages[] = {
        {'J', Language::Japanese},       {'E', Language::English}, {'F', Language::French},
        {'D', Language::German},         {'S', Language::Spanish}, {'I', Language::Italian},
        {'T', Language::FanTranslation},
    };
    // This has to come before gameCode[3], which a string_view does not bounds-check.
    if (gameCode.size() != 4) {
        return std::nullopt;
    }
    GameIdentity identity;
    identity.gameCode = std::string(gameCode);
    identity.revision = revision;
    // A fresh GameIdentity already says FireRed and English, so its fields cannot show whether
    // anything matched; the two flags do.
    bool gameKnown = false;
    for (const auto& [prefix, game] : kGames) {
        if (gameCode.substr(0, 3) == prefix) {
            identity.game = game;
            gameKnown = true;
        }
    }
    bool languageKnown = false;
    for (const auto& [letter, language] : kLanguages) {
        if (gameCode[3] == letter) {
            identity.language = language;
            languageKnown = true;
        }
    }
    // Only Emerald is known as a fan translation.
    if (!gameKnown || !languageKnown ||
        (identity.language == Language::FanTranslation && identity.game != Game::Emerald)) {
        // "BPET" gets past this test, while "BPRT" ends here although its prefix and its letter
        // are both in the tables.
        return std::nullopt;
    }
    const bool rubyOrSapphire = identity.game == Game::Ruby || identity.game == Game::Sapphire;
    // AXPD revision 2 becomes 1 and finds the AXPD revision 1 row. FireRed's revision 10 stays 10,
    // since its tables lie elsewhere and have a row of their own.
    identity.layoutRevision = rubyOrSapphire && revision == 2 ? 1 : revision;
    return identity;
}

// The rows come in table order, which is sorted neither by code nor by revision, so a caller must
// not search them by bisection.
std::span<const VersionFacts> AllVersionFacts()
{
    return kVersions;
}

// Expects GameIdentity::layoutRevision. Both the full four-letter code and the number must match
// exactly; there is no fallback to a neighbouring revision or language. A row that is found may
// still lack places: BPEE has no moveNames, so each optional must be tested before use. The
// pointer refers into the static table and is not to be freed.
const VersionFacts* FindVersionFacts(std::string_view gameCode, int layoutRevision)
{
    for (const VersionFacts& facts : kVersions) {
        if (facts.gameCode == gameCode && facts.revision == layoutRevision) {
            return &facts;
        }
    }
    return nullptr;
}

} // namespace rom
