#pragma once

// What a demo image holds and where: the version imitated, the places of its tables, and the
// layouts hacks make. The builder (rom/demo/demo_rom.h) and each table's part read it.

#include "rom/game_text.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rom::demo {

inline constexpr std::int32_t kDemoRomSize = 16 * 1024 * 1024;

struct DemoRomLayout {
    std::string gameCode = "BPRE";
    int revision = 0;
    // Offset of the record of move 1; the record of move 0 ("-") lies one record before it.
    std::int32_t nameOffset = 2388129;
    // Offset of the TM01 entry; HM01..HM08 follow TM50.
    std::int32_t tmOffset = 4565004;
    // Species names, the TM/HM compatibility table, the battle moves and the HM move list, at the
    // places rom/demo/demo_learner_tables.h gives.
    bool learnerTables = true;
    // The game's pointers to its tables, for a code of the five games: the header block's, the
    // version's known slots, and for a table without a known slot (the battle moves always) one
    // pointer in a stretch of made-up code at 0x400, where a scan finds it.
    bool pointers = true;
    // With pointers, the game's routines that read each table the image holds, at the version's
    // retail places, and every other word of the retail image that refers to a table
    // (rom/demo/demo_routines.h). Without them only the pointers above say where the tables are.
    bool routines = true;
    // A hack's layout: the move names and the TM/HM list copied to free space near the end, the
    // pointers rewritten to the copies, and the old places left holding an older TM/HM list
    // (TM01 teaching POUND), which the game no longer reads.
    bool movedTables = false;
    // A few species that learn a machine their evolution or pre-evolution does not, and one
    // machine learned by all but a few species (rom/demo/demo_evolutions.h).
    bool evolutionGaps = false;
    // A hack base's longer tables in the retail record formats (rom/demo/demo_longer_tables.h),
    // and with decoy a table of the compatibility table's shape that only data refers to.
    bool longerTables = false;
    bool decoy = false;
    // With longerTables, none of the tables in the retail formats: the moves kept as structures
    // and the learnsets per species, as a later hack base keeps them.
    bool unknownFormat = false;
    std::int64_t size = kDemoRomSize;
};

// The word of the made-up code that points to the battle moves, when the layout has pointers and
// learner tables.
inline constexpr std::int32_t kDemoBattleMovesPointerAt = 0x414;

// The layout of a version at the places its public facts give (a made-up place where they give
// none); throws RomError for a code and revision without facts.
DemoRomLayout DemoLayoutOf(std::string_view gameCode, int revision);

// Where movedTables puts the move names' record 1 and the TM/HM list.
std::int32_t DemoMovedNameOffset(const DemoRomLayout& layout);
std::int32_t DemoMovedTmOffset(const DemoRomLayout& layout);
// What the old TM/HM list of a moved layout teaches as TM01.
inline constexpr std::uint16_t kDemoStaleTm01Move = 1;

// The game text of the layout's language, and the record lengths of its move and species names.
Charset DemoCharset(const DemoRomLayout& layout);
std::int32_t DemoMoveNameBytes(const DemoRomLayout& layout);
std::int32_t DemoSpeciesNameBytes(const DemoRomLayout& layout);

} // namespace rom::demo
