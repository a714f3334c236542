#pragma once

// The one row of a machine, as the All TMs window and quillane-tm show it: TM01..TM50 and
// HM01..HM08 alike, with the move each teaches, its name, the move's type and power where the
// battle moves are known, and whether the entry changed since the ROM was opened.

#include "rom/battle_moves.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rom {

struct MachineRow {
    // The machine's entry of the TM/HM list: 0..49 for TM01..TM50, 50..57 for HM01..HM08 in
    // the retail games; the HMs follow the last TM where a game has more.
    int machine = 0;
    std::string label;
    // nullopt when the entry could not be read.
    std::optional<std::uint16_t> move;
    // Empty for a move number with no name in the move list.
    std::string moveName;
    // Empty without the battle-move table.
    std::string type;
    std::string power;
    bool changedSinceOpen = false;
};

// The moves of every machine as the ROM holds them now, with one read of the TM/HM list; nullopt
// for an entry that cannot be read or holds a number past the move list; empty without a TM
// table.
std::vector<std::optional<std::uint16_t>> MachineMoves(const RomImage& rom);

// The row of machine with that move: moveNames[k] names move k + 1; battleMoves, where given,
// element m describing move m.
MachineRow MachineRowOf(int machine, std::optional<std::uint16_t> move,
                        const std::vector<std::string>& moveNames,
                        const std::vector<BattleMove>* battleMoves = nullptr,
                        const MachineSet& set = {});

// Every machine's row as the ROM holds it now; movesAtOpen as MachineMoves gave them at open.
std::vector<MachineRow>
MachineRows(const RomImage& rom, const std::vector<std::string>& moveNames,
            const std::vector<BattleMove>* battleMoves = nullptr,
            const std::vector<std::optional<std::uint16_t>>& movesAtOpen = {});

} // namespace rom
