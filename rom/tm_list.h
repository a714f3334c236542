#pragma once

// The TM/HM list: one little-endian u16 move number per machine, TM01..TM50 and then HM01..HM08,
// which the game reads through a pointer in its code. The entries of the list are what the
// program writes when a machine is given another move.

#include "rom/table_rules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace rom {

const TableRules& TmListSpec();

// The checks of the TM/HM list on its bytes: the checks passed, or the first failure in reason.
std::optional<std::vector<std::string>> CheckTmListBytes(std::span<const std::uint8_t> bytes,
                                                         int moveCount, bool strict,
                                                         std::string& reason);

// The entries' move numbers.
std::vector<std::uint16_t> DecodeTmList(std::span<const std::uint8_t> bytes);

// The moves of HM01..HM08 as a whole list holds them after the last TM; nullopt with the reason
// when the list has no such entries or one holds no move of 1..moveCount.
std::optional<std::vector<std::uint16_t>> HmEntriesOf(std::span<const std::uint8_t> list,
                                                      int moveCount, std::string& reason,
                                                      const MachineSet& set = {});

} // namespace rom
