#pragma once

// The move-name table: fixed-length records of game text, record 0 the placeholder "-" of move
// 0, record k naming move k, each ended by 0xFF within its record (13 bytes in the Western games,
// 8 in the Japanese ones). The header block of FireRed, LeafGreen and Emerald points to it.

#include "rom/game_text.h"
#include "rom/table_rules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rom {

const TableRules& MoveNamesSpec();

// The checks of the move-name table on its bytes (records x recordBytes from record 0): the
// checks passed, or the first failure in reason.
std::optional<std::vector<std::string>> CheckMoveNameBytes(std::span<const std::uint8_t> bytes,
                                                           std::int32_t recordBytes,
                                                           Charset charset, bool strict,
                                                           std::string& reason);

// The names of the records, in record order.
std::vector<std::string> DecodeMoveNames(std::span<const std::uint8_t> bytes,
                                         std::int32_t recordBytes, Charset charset);

} // namespace rom
