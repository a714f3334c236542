#pragma once

// The move descriptions: one GBA address a move, of the game text that describes it, for moves
// 1.. (move m's at index m - 1, as the game reads it), in every game. Found where the game's code
// reads it (the move-info routines of the summary and relearner screens) and verified before it is
// read; nothing writes it: a TM/HM item's description is pointed at one of its texts.

#include "rom/table_rules.h"

#include <cstdint>
#include <optional>
#include <span>

namespace rom {

const TableRules& MoveDescriptionsSpec();

// The address of move's description in the table's bytes; nullopt for move 0 or past the table.
std::optional<std::uint32_t> MoveDescriptionPointer(std::span<const std::uint8_t> table, int move);

} // namespace rom
