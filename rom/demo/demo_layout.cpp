/*
 * Derives the layout of a demo image from a game code and revision. DemoLayoutOf takes the table
 * places from the version's facts, with fallbacks for the move names, and the record widths follow
 * from the charset DemoCharset finds.
 */
#include "rom/demo/demo_layout.h"

#include "rom/gen3.h"
#include "rom/move_table.h"
#include "rom/profile_locator.h"
#include "rom/rom_error.h"

#include <optional>

namespace rom::demo {

Charset DemoCharset(const DemoRomLayout& layout)
{
    const std::optional<GameIdentity> game = IdentifyGame(layout.gameCode, layout.revision);
    // An unrecognised code counts as Western and so gets the Western record lengths.
    return game ? game->charset() : Charset::Western;
}

std::int32_t DemoMoveNameBytes(const DemoRomLayout& layout)
{
    return DemoCharset(layout) == Charset::Japanese ? 8 : kRecordLength;
}

std::int32_t DemoSpeciesNameBytes(const DemoRomLayout& layout)
{
    return DemoCharset(layout) == Charset::Japanese ? 6 : 11;
}

DemoRomLayout DemoLayoutOf(std::string_view gameCode, int revision)
{
    const std::optional<GameIdentity> game = IdentifyGame(gameCode, revision);
    // Facts are looked up by layoutRevision, while the layout keeps the revision asked for.
    const VersionFacts* facts = game ? FindVersionFacts(gameCode, game->layoutRevision) : nullptr;
    if (facts == nullptr) {
        throw RomError("no facts for game code " + std::string(gameCode) + " revision " +
                       std::to_string(revision) + ": the demo knows the versions of " +
                       "Ruby, Sapphire, FireRed, LeafGreen and Emerald in the fact tables");
    }
    DemoRomLayout layout;
    layout.gameCode = std::string(gameCode);
    layout.revision = revision;
    layout.tmOffset = std::int32_t(facts->tmList);
    std::int64_t record0 = 0;
    if (facts->moveNames) {
        record0 = *facts->moveNames;
    } else if (game->game == Game::Emerald) {
        // Where the English Emerald keeps them; the other versions' places are not known.
        record0 = 0x31977C;
    } else {
        record0 = game->game == Game::LeafGreen ? 0x247070 : 0x247094;
    }
    // nameOffset means move 1, so record 0 is skipped: 0x247094 plus 13 bytes is 2388129.
    layout.nameOffset = std::int32_t(record0 + DemoMoveNameBytes(layout));
    return layout;
}

std::int32_t DemoMovedNameOffset(const DemoRomLayout& layout)
{
    return std::int32_t(layout.size - 0x200000 + DemoMoveNameBytes(layout));
}

std::int32_t DemoMovedTmOffset(const DemoRomLayout& layout)
{
    // This is 64 KiB past the moved names' record 0: 0xE10000 against 0xE00000 in a 16 MiB image.
    return std::int32_t(layout.size - 0x1F0000);
}

} // namespace rom::demo
