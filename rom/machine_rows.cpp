/*
 * Builds the rows that show what each machine teaches. MachineMoves reads the whole TM/HM list at
 * once, MachineRowOf turns one move number into label, name, type and power, and MachineRows joins
 * the two and marks entries that differ from those at open. Missing data leaves fields empty
 * instead of dropping rows, so a row's index stays its machine number.
 */
#include "rom/machine_rows.h"

#include "rom/tm_list.h"
#include "rom/tmhm_compatibility.h"

namespace rom {

std::vector<std::optional<std::uint16_t>> MachineMoves(const RomImage& rom)
{
    if (!rom.tmTable()) {
        return {};
    }
    const TablePlace& list = *rom.tmTable();
    // A number past the move list is no move the game has: it is shown as none.
    const int moves = rom.located().counts().moves;
    std::vector<std::optional<std::uint16_t>> shown;
    try {
        for (const std::uint16_t move :
             DecodeTmList(rom.readTableBytes(TableName(TableKind::TmList), list.offset,
                                             std::size_t(list.end() - list.offset)))) {
            // Moves count from 1, so the last valid number equals the count; 0 passes and is kept
            // as move 0.
            shown.push_back(move <= moves ? std::optional(move) : std::nullopt);
        }
    } catch (const RomError&) {
        // A failed read still yields one entry per machine, all unreadable.
        shown.assign(std::size_t(list.records), std::nullopt);
    }
    return shown;
}

MachineRow MachineRowOf(int machine, std::optional<std::uint16_t> move,
                        const std::vector<std::string>& moveNames,
                        const std::vector<BattleMove>* battleMoves, const MachineSet& set)
{
    MachineRow row;
    row.machine = machine;
    row.label = MachineLabel(machine, set);
    row.move = move;
    // The two tables are indexed differently: names start at move 1, battle moves at move 0. Move
    // 354 is moveNames[353] but element 354 of battleMoves.
    if (move && *move >= 1 && *move <= moveNames.size()) {
        row.moveName = moveNames[*move - 1];
    }
    if (move && battleMoves != nullptr && *move < battleMoves->size()) {
        const BattleMove& battle = (*battleMoves)[*move];
        row.type = std::string(MoveTypeName(battle.type));
        row.power = battle.power == 0 ? "-" : std::to_string(battle.power);
    }
    return row;
}

std::vector<MachineRow> MachineRows(const RomImage& rom, const std::vector<std::string>& moveNames,
                                    const std::vector<BattleMove>* battleMoves,
                                    const std::vector<std::optional<std::uint16_t>>& movesAtOpen)
{
    const std::vector<std::optional<std::uint16_t>> now = MachineMoves(rom);
    std::vector<MachineRow> rows;
    for (std::size_t machine = 0; machine < now.size(); ++machine) {
        MachineRow row =
            MachineRowOf(int(machine), now[machine], moveNames, battleMoves, rom.machineSet());
        // A machine beyond movesAtOpen is not marked, so an empty list marks none; a change
        // between unreadable and readable counts.
        row.changedSinceOpen = machine < movesAtOpen.size() && movesAtOpen[machine] != row.move;
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace rom
