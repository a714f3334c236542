#include "editor/machine_list.h"

#include "platform/ascii.h"
#include "rom/rom_error.h"
#include "rom/tmhm_compatibility.h"

namespace editor {

std::vector<std::optional<std::uint16_t>> MachineMoves(const rom::RomImage& rom)
{
    std::vector<std::optional<std::uint16_t>> moves;
    for (int machine = 0; machine < rom::kTmMachines; ++machine) {
        try {
            moves.push_back(rom.tmEntry(machine));
        } catch (const rom::RomError&) {
            moves.push_back(std::nullopt);
        }
    }
    std::string problem;
    const std::optional<rom::HmEntries> hms = rom::LearnerTables::ReadHmEntries(rom, problem);
    for (int hm = 0; hm < rom::kHmEntries; ++hm) {
        moves.push_back(hms ? std::optional((*hms)[std::size_t(hm)]) : std::nullopt);
    }
    return moves;
}

std::vector<MachineRow> MachineRows(const rom::RomImage& rom, const rom::LearnerTables& tables,
                                    const std::vector<std::string>& moveNames,
                                    const std::vector<std::optional<std::uint16_t>>& movesAtOpen)
{
    const std::vector<std::optional<std::uint16_t>> now = MachineMoves(rom);
    std::vector<MachineRow> rows;
    for (int machine = 0; machine < rom::kMachineCount; ++machine) {
        MachineRow row;
        row.machine = machine;
        row.label = rom::MachineLabel(machine);
        row.move = now[std::size_t(machine)];
        if (row.move && *row.move >= 1 && *row.move <= moveNames.size()) {
            row.moveName = moveNames[*row.move - 1];
        }
        if (row.move && tables.battleMoves() && *row.move < tables.battleMoves()->size()) {
            const rom::BattleMove& battle = (*tables.battleMoves())[*row.move];
            row.type = std::string(rom::MoveTypeName(battle.type));
            row.power = battle.power == 0 ? "-" : std::to_string(battle.power);
        }
        row.changedSinceOpen = std::size_t(machine) < movesAtOpen.size() &&
                               movesAtOpen[std::size_t(machine)] != row.move;
        rows.push_back(row);
    }
    return rows;
}

bool MoveMatches(const MachineRow& row, std::string_view text)
{
    return text.empty() ||
           platform::asciiLower(row.moveName).find(platform::asciiLower(text)) != std::string::npos;
}

MachineSaveResult SaveMachineMove(rom::RomImage& rom, rom::LearnerTables& tables, int machine,
                                  std::uint16_t move)
{
    const std::string label = rom::MachineLabel(machine);
    try {
        if (!rom::IsHm(machine)) {
            return {true,
                    "Saved " + label + ": " + rom.saveTmEntry(machine, move).describe() + "."};
        }
        std::string written;
        for (const rom::TableSaveReport& report :
             tables.saveHm(rom, machine - rom::kTmMachines, move)) {
            written += (written.empty() ? "" : "; ") + report.describe();
        }
        if (!tables.hmMoveList()) {
            written += "; the HM move list was not changed: " + tables.hmMoveListProblem();
        }
        return {true, "Saved " + label + ": " + written + "."};
    } catch (const rom::RomError& error) {
        return {false, label + " was not saved: " + std::string(error.what()) + "."};
    }
}

} // namespace editor
