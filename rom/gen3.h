#pragma once

// What is known of the five Generation III games: how a game code and revision name a game, a
// language and a layout, and the public facts of each version's tables. The facts come from
// public tables; most were never checked against an image, so they are leads: every place is
// verified in the ROM before it is read or written.

#include "rom/game_text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rom {

enum class Game { Ruby, Sapphire, FireRed, LeafGreen, Emerald };

enum class Language { Japanese, English, French, German, Spanish, Italian, FanTranslation };

std::string_view GameName(Game game);
std::string_view LanguageName(Language language);

// Moves 1..354 have names; record 0 is the placeholder of move 0.
inline constexpr int kMoveCount = 354;

// FireRed, LeafGreen and Emerald keep, in the header block from 0x100, the GBA addresses of their
// species names and move names.
inline constexpr std::int64_t kSpeciesNamesPointerAt = 0x144;
inline constexpr std::int64_t kMoveNamesPointerAt = 0x148;
// A GBA address of a byte of the cartridge: 0x08000000 plus its file offset.
inline constexpr std::int64_t kRomAddressBase = 0x08000000;

struct GameIdentity {
    std::string gameCode;
    int revision = 0;
    Game game = Game::FireRed;
    Language language = Language::English;
    // The revision whose layout this one shares: Ruby and Sapphire revision 2 are laid out as
    // revision 1.
    int layoutRevision = 0;

    // Japanese layouts (the Japanese games and their fan translations) have shorter records and
    // the Japanese character table.
    bool japaneseLayout() const
    {
        return language == Language::Japanese || language == Language::FanTranslation;
    }
    Charset charset() const { return japaneseLayout() ? Charset::Japanese : Charset::Western; }
    int moveNameBytes() const { return japaneseLayout() ? 8 : 13; }
    int speciesNameBytes() const { return japaneseLayout() ? 6 : 11; }
    bool hasHeaderBlock() const
    {
        return game == Game::FireRed || game == Game::LeafGreen || game == Game::Emerald;
    }
    // "FireRed (English), revision 1"
    std::string describe() const;
};

// The game of a code of the five games (AXV Ruby, AXP Sapphire, BPR FireRed, BPG LeafGreen, BPE
// Emerald, with the language as the last letter); nullopt for any other code.
std::optional<GameIdentity> IdentifyGame(std::string_view gameCode, int revision);

// The public facts of one version, as file offsets; nullopt where a table's place is not known
// (it is then found from the game's pointers or by a scan).
struct VersionFacts {
    std::string_view gameCode;
    int revision = 0;
    // Record 0 of the move names, where it is known apart from the header block's pointer.
    std::optional<std::int64_t> moveNames;
    int moveNameBytes = 13;
    std::int64_t tmList = 0;
    // An unreferenced second copy of the TM/HM list, which some tools edit instead.
    std::optional<std::int64_t> tmListUnusedCopy;
    std::int64_t compatibility = 0;
    int speciesNameBytes = 11;
    // Where the game's own code keeps the GBA address of the TM/HM list and of the compatibility
    // table.
    std::optional<std::int64_t> tmListPointerAt;
    std::optional<std::int64_t> compatibilityPointerAt;
    // Whether two public sources agreed on the places; a lead otherwise.
    bool checked = false;
};

std::span<const VersionFacts> AllVersionFacts();
// The facts of a version by code and layout revision; nullptr when there are none.
const VersionFacts* FindVersionFacts(std::string_view gameCode, int layoutRevision);

} // namespace rom
