#pragma once

// The All TMs window's rows: TM01..TM50 and HM01..HM08 with the move each teaches, the move's
// type and power when the battle-move table was found, and whether the entry differs from what
// it held when the ROM was opened. Changing a machine's move goes through the ROM object.

#include "rom/learner_tables.h"
#include "rom/rom_image.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace editor {

struct MachineRow {
    int machine = 0;
    std::string label;
    // nullopt when the entry could not be read.
    std::optional<std::uint16_t> move;
    std::string moveName;
    // Empty without the battle-move table.
    std::string type;
    std::string power;
    bool changedSinceOpen = false;
};

// The moves of the 58 machines as the ROM holds them now, read afresh (no more than the TM/HM
// list's bytes); nullopt for an entry that cannot be read (no TM table, or HM entries that
// failed their check).
std::vector<std::optional<std::uint16_t>> MachineMoves(const rom::RomImage& rom);

// moveNames[k] names move k + 1; movesAtOpen as MachineMoves gave them at open.
std::vector<MachineRow> MachineRows(const rom::RomImage& rom, const rom::LearnerTables& tables,
                                    const std::vector<std::string>& moveNames,
                                    const std::vector<std::optional<std::uint16_t>>& movesAtOpen);

// Whether a row's move name holds the text, without regard to ASCII case (the empty text matches).
bool MoveMatches(const MachineRow& row, std::string_view text);

struct MachineSaveResult {
    bool saved = false;
    std::string message;
};

// Makes the machine teach move: a TM's entry through the TM save, an HM's entry and, where it was
// found, the HM move list. One message says what was written or why nothing was.
MachineSaveResult SaveMachineMove(rom::RomImage& rom, rom::LearnerTables& tables, int machine,
                                  std::uint16_t move);

} // namespace editor
