#pragma once

// The battle-move table: one 12-byte record per move, move 0 (no move) first, giving the move's
// effect, power, type, accuracy, PP, effect chance, target, priority and flags. Pure work on the
// table's bytes; the program reads it for each move's type and power.

#include "rom/table_rules.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rom {

inline constexpr std::int32_t kBattleMoveRecordBytes = 12;
// Moves 0..354: move 0 and the 354 named moves.
inline constexpr int kBattleMoveRecords = 355;
inline constexpr int kMoveTypeCount = 18;

struct BattleMove {
    std::uint8_t effect = 0;
    std::uint8_t power = 0;
    std::uint8_t type = 0;
    std::uint8_t accuracy = 0;
    std::uint8_t pp = 0;
    std::uint8_t effectChance = 0;
    std::uint8_t target = 0;
    std::int8_t priority = 0;
    std::uint32_t flags = 0;

    bool operator==(const BattleMove&) const = default;
};

// The records, element m describing move m. Throws RomError unless bytes hold whole records.
std::vector<BattleMove> DecodeBattleMoves(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> EncodeBattleMove(const BattleMove& move);

// "Normal", "Fighting", ... for the game's type numbers 0..17 (9 is the games' "???" type);
// empty for any other number.
std::string_view MoveTypeName(std::uint8_t type);

// What a place must show before it is read as the battle-move table: as many whole records as
// expected, move 0 all zeros, and every other move with a type of 0..17, an accuracy of at most
// 100, 1..40 PP, a target of none or one of the seven target bits (0x01..0x40), a priority within
// -7..7 and flags that fit their byte (the three padding bytes after them zero). Returns the first
// failure in words; nullopt when the bytes pass.
std::optional<std::string> CheckBattleMoveBytes(std::span<const std::uint8_t> bytes,
                                                int expectedRecords = kBattleMoveRecords);

const TableRules& BattleMovesSpec();

// Whether one 12-byte record of a move other than move 0 passes those checks; nullopt when it
// does, the failure in words ("has type 18") otherwise.
std::optional<std::string> CheckBattleMoveRecord(std::span<const std::uint8_t> record);

} // namespace rom
